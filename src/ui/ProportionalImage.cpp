#include "ui/ProportionalImage.h"

#include <QPainter>

ProportionalImage::ProportionalImage(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
}

void ProportionalImage::SetPicture(const QImage& value) {
    picture = value;
    update();
}

QSize ProportionalImage::sizeHint() const {
    return picture.isNull() ? QSize(160, 160) : picture.size();
}

void ProportionalImage::paintEvent(QPaintEvent*) {
    if (picture.isNull())
        return;
    const QSize scaled = picture.size().scaled(size(), Qt::KeepAspectRatio);
    const QRect target(QPoint((width() - scaled.width()) / 2, (height() - scaled.height()) / 2),
                       scaled);
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, picture);
}

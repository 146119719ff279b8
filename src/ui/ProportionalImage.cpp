/*
 * A widget paints one stored image scaled to fit inside it, with its aspect ratio kept and
 * centred, over a translucent background. SetPicture stores the image with its background made
 * transparent and asks for a repaint, and paintEvent does the scaling on every paint.
 */
#include "ui/ProportionalImage.h"

#include <QPainter>

ProportionalImage::ProportionalImage(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    // With Ignored policies the layout may give the widget any size; sizeHint is only advice.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
}

QImage ProportionalImage::WithTransparentBackground(const QImage& bitmap) {
    if (bitmap.isNull() || bitmap.hasAlphaChannel())
        return bitmap;
    // As with transparent bitmaps elsewhere, the colour of the bottom left pixel is the
    // background: the device stands on the page instead of on a white square.
    QImage image = bitmap.convertToFormat(QImage::Format_ARGB32);
    // Only pixels exactly equal to this colour are cleared, wherever they are, including inner
    // areas that happen to have the same colour.
    const QRgb background = image.pixel(0, image.height() - 1);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (line[x] == background)
                line[x] = qRgba(0, 0, 0, 0);
        }
    }
    return image;
}

void ProportionalImage::SetPicture(const QImage& value) {
    picture = WithTransparentBackground(value);
    update();
}

QSize ProportionalImage::sizeHint() const {
    return picture.isNull() ? QSize(160, 160) : picture.size();
}

void ProportionalImage::paintEvent(QPaintEvent*) {
    if (picture.isNull())
        return;
    // For example, a 240 by 240 picture in a 400 by 300 widget scales to 300 by 300 and is drawn
    // from x 50, y 0.
    const QSize scaled = picture.size().scaled(size(), Qt::KeepAspectRatio);
    const QRect target(QPoint((width() - scaled.width()) / 2, (height() - scaled.height()) / 2),
                       scaled);
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, picture);
}

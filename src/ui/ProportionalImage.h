#pragma once

#include <QImage>
#include <QWidget>

// A picture scaled proportionally to fit the widget, centred, on a transparent background.
class ProportionalImage : public QWidget {
    Q_OBJECT
public:
    explicit ProportionalImage(QWidget* parent);

    void SetPicture(const QImage& picture);
    const QImage& Picture() const { return picture; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture;
};

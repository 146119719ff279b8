#pragma once

#include <QImage>
#include <QWidget>

// A picture scaled proportionally to fit the widget, centred, on a transparent background. A
// picture without an alpha channel is transparent where it has the colour of its bottom left
// pixel.
class ProportionalImage : public QWidget {
    Q_OBJECT
public:
    explicit ProportionalImage(QWidget* parent);

    void SetPicture(const QImage& value);
    [[nodiscard]] const QImage& Picture() const { return picture; }

    [[nodiscard]] QSize sizeHint() const override;

    static QImage WithTransparentBackground(const QImage& bitmap);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture;
};

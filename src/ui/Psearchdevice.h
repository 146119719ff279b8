#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

class Device;
class ProportionalImage;
class QTextEdit;

// The device view of the search page: the recognised device's picture and, beside it, its
// name, description and firmware version.
class TContainerSearchDevice : public QWidget {
    Q_OBJECT
public:
    explicit TContainerSearchDevice(QWidget* parent);

    // The picture and the texts of a device description.
    void ShowDevice(const Device& device);

    // The file "<ProductName>.bmp" of the folder "images" beside the executable, else
    // "generic.bmp" there, else the program's own drawing of a generic transmitter.
    static QImage DevicePicture(const QString& productName);

private:
    ProportionalImage* ImageDevice;
    QTextEdit* EditDevice;
};

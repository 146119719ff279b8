/*
 * The recognised-device view shows a picture of the device beside a read-only text box with its
 * name, description and firmware version. DevicePicture chooses the picture from image files and
 * falls back to a drawn one. ShowDevice refills both widgets from a Device each time it is called.
 */
#include "ui/Psearchdevice.h"

#include "description/Device.h"
#include "foundation/ApplicationFolder.h"
#include "foundation/Ctranslationcontroller.h"
#include "foundation/TextId.h"
#include "ui/Pictures.h"
#include "ui/ProportionalImage.h"
#include "ui/RichText.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QTextEdit>

namespace {
// This equals the drawing's own 240-unit canvas, so the fallback picture is drawn at one pixel per
// unit.
constexpr int DrawnPictureSize = 240;
}

TContainerSearchDevice::TContainerSearchDevice(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ContainerSearchDevice"));
    // The middle row holds the picture and, beside it, the text box. The row takes most of the
    // height: at the window's first size the texts fit without scrolling.
    auto* grid = new QGridLayout(this);
    // Each set of stretches adds up to 100, so the values read as percentages: the middle row gets
    // 88 of the height, and the picture and the text get 40 and 44 of the width.
    grid->setRowStretch(0, 6);
    grid->setRowStretch(1, 88);
    grid->setRowStretch(2, 6);
    grid->setColumnStretch(0, 8);
    grid->setColumnStretch(1, 40);
    grid->setColumnStretch(2, 44);
    grid->setColumnStretch(3, 8);
    grid->setHorizontalSpacing(16);

    ImageDevice = new ProportionalImage(this);
    ImageDevice->setObjectName(QStringLiteral("ImageDevice"));
    grid->addWidget(ImageDevice, 1, 1);

    EditDevice = new QTextEdit(this);
    EditDevice->setObjectName(QStringLiteral("EditDevice"));
    EditDevice->setReadOnly(true);
    EditDevice->setAccessibleName(Ctranslationcontroller::GetString(TextId::RecognizedDevice));
    EditDevice->setFrameShape(QFrame::NoFrame);
    EditDevice->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // In the page's colour, as if written on the page.
    EditDevice->viewport()->setAutoFillBackground(false);
    EditDevice->setStyleSheet(QStringLiteral("QTextEdit { background: transparent; }"));
    grid->addWidget(EditDevice, 1, 2);
}

// The lookup order is images/<productName>.bmp when the name is not empty and the file exists,
// then images/generic.bmp, then the drawn picture. A file that fails to load leaves the image
// null, which moves on to the next step.
QImage TContainerSearchDevice::DevicePicture(const QString& productName) {
    const QDir images(ApplicationFolder::Sub(QStringLiteral("images")));
    QImage picture;
    const QString own = images.filePath(productName + QStringLiteral(".bmp"));
    if (!productName.isEmpty() && QFileInfo(own).isFile())
        picture.load(own);
    if (picture.isNull())
        picture.load(images.filePath(QStringLiteral("generic.bmp")));
    if (picture.isNull())
        picture = Pictures::DevicePicture(DrawnPictureSize);
    return picture;
}

void TContainerSearchDevice::ShowDevice(const Device& device) {
    using Ctranslationcontroller::GetString;
    using Ctranslationcontroller::TranslateText;
    ImageDevice->SetPicture(DevicePicture(device.GetAbout().GetProductName()));
    // Clearing first makes a second call replace the previous device's text instead of adding to
    // it.
    EditDevice->clear();
    RichText::Append(*EditDevice,
                     TranslateText(device.GetAbout().GetComercialName()) + QStringLiteral("\n\n"),
                     12, true);
    RichText::Append(*EditDevice, GetString(TextId::DetailDescription), 10, true);
    RichText::Append(*EditDevice,
                     TranslateText(device.GetAbout().GetDescription()) + QStringLiteral("\n\n"), 10,
                     false);
    RichText::Append(*EditDevice, GetString(TextId::FirmwareVersion), 10, true);
    RichText::Append(*EditDevice,
                     QString::number(device.GetIdentification().GetFirmwareVersion()) +
                         QStringLiteral("\n\n"),
                     10, false);
    // Moving the cursor to the start after all the appends shows the text from its top, with the
    // device's name, when the text is longer than the box.
    EditDevice->moveCursor(QTextCursor::Start);
}

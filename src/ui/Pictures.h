#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>

// The program's pictures, drawn here at the size asked for so they stay sharp at any scale:
// the feature bar icons, the start page's task pictures, background and logo, the search
// picture and the generic device picture.
namespace Pictures {

enum class Feature { Start, Communication, Search, Configurate, Write, Batch, Options, About };

QIcon FeatureIcon(Feature feature);
QPixmap FeaturePixmap(Feature feature, int size);
// The start page's header band: a dark background with a faint line pattern.
QPixmap StartBackground(const QSize& size);
QPixmap Logo(int height);
// The picture of the search page's big button.
QPixmap SearchPicture(int size);
// A generic field transmitter on a white background (the picture for devices without one).
QImage DevicePicture(int size);

} // namespace Pictures

#pragma once

#include <QString>

// The folder beside the executable that holds descriptors/, strings/, images/ and default.ini.
// Tests point it elsewhere; an empty override means "the executable's folder".
namespace ApplicationFolder {

QString Path();
QString Sub(const QString& name);
void SetOverride(const QString& folder);

} // namespace ApplicationFolder

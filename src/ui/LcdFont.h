#pragma once

#include <QFont>
#include <QString>

// The display font of register mnemonics, "LiquidCrystalQuenta". It is not part of the
// program; where it is not installed a seven- or fourteen-segment font stands in for it, else
// a monospaced one.
namespace LcdFont {

QString Family();
// Registers the stand-ins with the font matching once; later calls do nothing.
void InstallSubstitutes();
// The font at a point size, with its stand-ins installed.
QFont At(qreal pointSize, bool bold = false);

} // namespace LcdFont

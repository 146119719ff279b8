#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// What a screen reader or a scripted check finds of a window: its controls and their names.
//
// A control is a widget shown on the screen that a person operates or reads as one thing: it
// takes keyboard focus, or it is a button, an item view (list, tree, grid), a progress bar, a
// pick list, a text field or text box, a slider or a spin box. Not controls: a QLabel (it is
// the text that names or describes something, even when its text can be selected), containers
// (frames, group boxes, splitters) and the parts Qt draws for a control and presents as part
// of it: scroll bars, the headers and corner button of a grid (direct children of an item
// view), the inside of a pick list or spin box, and Qt's own helpers named "qt_..." (viewports,
// the tool bar's overflow arrow). Hidden widgets are left out: nobody reaches them.
//
// A control has a name when one of these gives a text that is not blank, as Qt's accessibility
// takes it:
// - its accessible name;
// - a button's own text (an '&' marking the shortcut left out);
// - a QLabel beside it (same parent) whose buddy it is, as a form layout's row label is;
// - the title of the group box it stands in, but only when it is the group's one control:
//   Qt gives every control of a group the group's title, which tells several apart from none.
// A list, tree or grid (an item view) has only its accessible name: Qt's accessibility of item
// views reads neither a label nor a group's title.
namespace AccessibleNames {

struct Control {
    QString description; // class, object name and where it stands, for failure messages
    QString objectName;
    QString name; // empty when it has none
    // Whether Qt's accessibility interface gives it a name or a label that names it: a check
    // that the rule above asks for no more than Qt reads.
    bool qtNamesIt;
};

// Every shown control under root (root included), in the order of the widget tree.
QList<Control> Controls(const QWidget& root);
// Descriptions of the controls without a name.
QStringList Unnamed(const QList<Control>& controls);
// The object names of the controls, to check that a walk saw what it should.
QStringList ObjectNames(const QList<Control>& controls);

} // namespace AccessibleNames

/*
 * Walks a widget tree and applies the naming rule of AccessibleNames.h. First the shown controls
 * are picked out, and widgets that Qt draws as parts of another control are left out. Then each
 * control gets its rule name, plus a separate check of what Qt's accessibility interface exposes.
 * The full list is gathered before any name is found, because a group title names a control only
 * when the control is the sole one in its group.
 */
#include "AccessibleNames.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollBar>
#include <QTextEdit>
#include <QWidget>

#include <algorithm>

namespace AccessibleNames {

namespace {

// Qt's helpers and scroll bars are parts at once. Otherwise a pick list or spin box among the
// ancestors, up to the widget's own window, makes the widget part of that control.
bool IsPartOfAnotherControl(const QWidget& widget) {
    if (widget.objectName().startsWith(QLatin1String("qt_")) ||
        qobject_cast<const QScrollBar*>(&widget))
        return true;
    for (const QWidget* parent = widget.parentWidget(); parent; parent = parent->parentWidget()) {
        if (qobject_cast<const QComboBox*>(parent) || qobject_cast<const QAbstractSpinBox*>(parent))
            return true;
        if (parent->isWindow())
            break;
    }
    // Headers and the corner button; a cell's editor is a child of the viewport instead.
    return qobject_cast<const QAbstractItemView*>(widget.parentWidget()) != nullptr;
}

// Focus is enough to count, so a focusless progress bar needs its own case.
bool IsControl(const QWidget& widget) {
    if (widget.isWindow() || !widget.isVisible() || qobject_cast<const QLabel*>(&widget) ||
        IsPartOfAnotherControl(widget))
        return false;
    return widget.focusPolicy() != Qt::NoFocus || qobject_cast<const QAbstractButton*>(&widget) ||
           qobject_cast<const QAbstractItemView*>(&widget) ||
           qobject_cast<const QProgressBar*>(&widget) || qobject_cast<const QComboBox*>(&widget) ||
           qobject_cast<const QLineEdit*>(&widget) || qobject_cast<const QTextEdit*>(&widget) ||
           qobject_cast<const QPlainTextEdit*>(&widget) ||
           qobject_cast<const QAbstractSlider*>(&widget) ||
           qobject_cast<const QAbstractSpinBox*>(&widget);
}

// "&OK" gives "OK", while "&" alone gives an empty text, which counts as no name.
QString Visible(QString text) {
    text.remove(QLatin1Char('&'));
    return text.trimmed();
}

QString NameOf(const QWidget& widget, const QList<const QWidget*>& controls) {
    if (!widget.accessibleName().trimmed().isEmpty())
        return widget.accessibleName().trimmed();
    // Qt reads no label or group title for item views, so a name found below would not match what
    // a screen reader says.
    if (qobject_cast<const QAbstractItemView*>(&widget))
        return QString();
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget))
        if (!Visible(button->text()).isEmpty())
            return Visible(button->text());
    const QWidget* parent = widget.parentWidget();
    if (!parent)
        return QString();
    // Only labels with the same parent are searched, and the first non-blank buddy label wins.
    for (const QObject* sibling : parent->children()) {
        const auto* label = qobject_cast<const QLabel*>(sibling);
        if (label && label->buddy() == &widget && !Visible(label->text()).isEmpty())
            return Visible(label->text());
    }
    if (const auto* group = qobject_cast<const QGroupBox*>(parent)) {
        // Only listed controls are counted, so labels and hidden widgets do not keep a sole
        // control from taking the title. With two check boxes in a group, inGroup is 2 and neither
        // of them is named.
        const auto inGroup =
            std::count_if(controls.begin(), controls.end(),
                          [group](const QWidget* other) { return other->parentWidget() == group; });
        if (inGroup == 1)
            return Visible(group->title());
    }
    return QString();
}

// A check box "First" in group "Pair" gives: QCheckBox "First" in "Pair".
QString Describe(const QWidget& widget) {
    QString text = QString::fromLatin1(widget.metaObject()->className());
    if (!widget.objectName().isEmpty())
        text += QStringLiteral(" \"%1\"").arg(widget.objectName());
    // The nearest named ancestor tells where an anonymous widget stands.
    for (const QWidget* parent = widget.parentWidget(); parent; parent = parent->parentWidget())
        if (!parent->objectName().isEmpty()) {
            text += QStringLiteral(" in \"%1\"").arg(parent->objectName());
            break;
        }
    return text;
}

// Whether Qt's accessibility gives the widget a name of its own or a label that names it (a pick
// list is named by its value on Linux and by its label through the relation).
bool QtNamesIt(QWidget& widget) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&widget);
    if (!accessible)
        return false;
    if (!accessible->text(QAccessible::Name).trimmed().isEmpty())
        return true;
    for (const auto& relation : accessible->relations(QAccessible::Label))
        if (relation.first && !relation.first->text(QAccessible::Name).trimmed().isEmpty())
            return true;
    return false;
}

} // namespace

QList<Control> Controls(const QWidget& root) {
    QList<const QWidget*> controls;
    QList<const QWidget*> all{&root};
    for (const QWidget* child : root.findChildren<QWidget*>())
        all << child;
    for (const QWidget* widget : all)
        if (IsControl(*widget))
            controls << widget;
    // Names come in a second pass, because NameOf needs the whole list of controls.
    QList<Control> found;
    for (const QWidget* widget : controls)
        found.append({Describe(*widget), widget->objectName(), NameOf(*widget, controls),
                      QtNamesIt(const_cast<QWidget&>(*widget))});
    return found;
}

QStringList Unnamed(const QList<Control>& controls) {
    QStringList unnamed;
    // The name here comes only from the rule, so qtNamesIt does not spare a control from this
    // list.
    for (const Control& control : controls)
        if (control.name.isEmpty())
            unnamed << control.description;
    return unnamed;
}

QStringList ObjectNames(const QList<Control>& controls) {
    QStringList names;
    for (const Control& control : controls)
        names << control.objectName;
    return names;
}

} // namespace AccessibleNames

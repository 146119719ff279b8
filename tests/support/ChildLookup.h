#pragma once

#include <QObject>
#include <QString>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace ChildLookup {

// Fails the running test with the message and stops it there.
[[noreturn]] inline void Fail(const std::string& message) {
    ADD_FAILURE() << message;
    throw std::runtime_error(message);
}

inline std::string NameOf(const QObject& object) {
    const QString name = object.objectName();
    return std::string(object.metaObject()->className()) +
           (name.isEmpty() ? std::string() : " \"" + name.toStdString() + '"');
}

} // namespace ChildLookup

// A test finds the widgets (and timers) of a window by their object names, as a person finds
// them by what they show, without reaching into the window's members. The child must exist once
// under root and be a W; otherwise the test fails with a message naming the object.
template <class W> W& Child(const QObject& root, const char* objectName) {
    const QList<QObject*> found = root.findChildren<QObject*>(QString::fromUtf8(objectName));
    const std::string where =
        std::string("\"") + objectName + "\" under " + ChildLookup::NameOf(root);
    if (found.isEmpty())
        ChildLookup::Fail("no child " + where);
    if (found.size() > 1)
        ChildLookup::Fail(std::to_string(found.size()) + " children " + where);
    W* child = dynamic_cast<W*>(found.front());
    if (!child)
        ChildLookup::Fail("child " + where + " is a " + found.front()->metaObject()->className() +
                          ", not a " + W::staticMetaObject.className());
    return *child;
}

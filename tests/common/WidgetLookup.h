#pragma once

#include <QObject>
#include <QString>

#include <gtest/gtest.h>

#include <cstdlib>
#include <typeinfo>

// Windows keep their controls to themselves; a test reaches a control as a user's tools would, by
// its object name. A control that is not there fails the test at once, with its name.
namespace testui {

template <class T> T *child(const QObject *window, const QString &name)
{
    T *found = window ? window->findChild<T *>(name) : nullptr;
    if (!found) {
        ADD_FAILURE() << "no " << typeid(T).name() << " named \"" << name.toStdString() << "\"";
        std::abort();
    }
    return found;
}

template <class T> T *child(const QObject *window, const char *name)
{
    return child<T>(window, QString::fromLatin1(name));
}

} // namespace testui

#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <ostream>

// Lets GoogleTest print QStrings and byte arrays readably when an assertion fails.
QT_BEGIN_NAMESPACE
void PrintTo(const QString &text, std::ostream *os);
void PrintTo(const QByteArray &bytes, std::ostream *os);
QT_END_NAMESPACE

namespace testsupport {

// Reads a whole file as bytes; empty when it does not exist.
QByteArray readFile(const QString &path);
// Writes bytes to a file, creating its folder; returns false on failure.
bool writeFile(const QString &path, const QByteArray &bytes);

} // namespace testsupport

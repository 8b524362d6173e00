#pragma once

#include <QString>

// Where this build's sources and programs are, for the tests that read a file of the checkout or
// start a program of the build. The folders are compiled into one file only (TestPaths.cpp): every
// other test file compiles the same in any clone, so the compiler cache serves a clean clone what a
// build in the working tree compiled.
namespace testpaths {

// A path under the checkout ("server/accounts.example.ini").
QString source(const QString &relative);
// A path under the build folder ("server/orbelia-server").
QString built(const QString &relative);

} // namespace testpaths

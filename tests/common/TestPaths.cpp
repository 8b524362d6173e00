/*
 * Prefixes a relative path with the source or build folder compiled in through BuildPaths.h.
 */
#include "TestPaths.h"

#include "BuildPaths.h"

namespace testpaths {

QString source(const QString &relative)
{
    return QStringLiteral(ORBELIA_SOURCE_DIR "/") + relative;
}

QString built(const QString &relative)
{
    return QStringLiteral(ORBELIA_BINARY_DIR "/") + relative;
}

} // namespace testpaths

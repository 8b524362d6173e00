#include "ConfigStore.h"
#include "DataFolder.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>

using namespace Qt::StringLiterals;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"Orbelia"_s);
    QApplication::setApplicationVersion(QStringLiteral(ORBELIA_VERSION));

    const QString folder = DataFolder::initialise(QApplication::arguments());
    ConfigStore store(folder);
    store.LoadConfig();

    QMainWindow window;
    window.setWindowTitle(u"Orbelia v"_s + QApplication::applicationVersion());
    window.setCentralWidget(new QMdiArea(&window));
    window.resize(1024, 700);
    window.show();
    return QApplication::exec();
}

#include "UiMessages.h"

#include <QMessageBox>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace {
UiMessages::Handler &handler()
{
    static UiMessages::Handler h;
    return h;
}
} // namespace

void UiMessages::setHandler(Handler h)
{
    handler() = std::move(h);
}

bool UiMessages::show(QWidget *parent, Kind kind, const QString &text, const QString &caption)
{
    const QString title = caption.isEmpty() ? u"Orbelia"_s : caption;
    if (handler())
        return handler()(kind, title, text);
    // The parent may go while the box waits (the session ends): the box then goes with it.
    const QPointer<QMessageBox> box = createBox(parent, kind, title, text);
    const bool yes = box->exec() == QMessageBox::Yes;
    delete box.data();
    return yes || kind != Kind::Question;
}

QMessageBox *UiMessages::createBox(QWidget *parent, Kind kind, const QString &title, const QString &text)
{
    QMessageBox::Icon icon = QMessageBox::Information;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    switch (kind) {
    case Kind::Information:
        break;
    case Kind::Warning:
        icon = QMessageBox::Warning;
        break;
    case Kind::Error:
        icon = QMessageBox::Critical;
        break;
    case Kind::Question:
        icon = QMessageBox::Question;
        buttons = QMessageBox::Yes | QMessageBox::No;
        break;
    }
    auto *box = new QMessageBox(icon, title, text, buttons, parent);
    if (kind == Kind::Question)
        box->setDefaultButton(QMessageBox::No);
    // Messages quote what the service or a file said (a nickname, a reason, a name): whatever it
    // holds is shown as it is, never read as markup.
    box->setTextFormat(Qt::PlainText);
    return box;
}

void UiMessages::information(QWidget *parent, const QString &text)
{
    show(parent, Kind::Information, text);
}

void UiMessages::warning(QWidget *parent, const QString &text)
{
    show(parent, Kind::Warning, text);
}

void UiMessages::error(QWidget *parent, const QString &text)
{
    show(parent, Kind::Error, text);
}

void UiMessages::error(QWidget *parent, const QString &text, const QString &title)
{
    show(parent, Kind::Error, text, title);
}

bool UiMessages::question(QWidget *parent, const QString &text)
{
    return show(parent, Kind::Question, text);
}

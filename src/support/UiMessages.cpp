#include "UiMessages.h"

#include <QMessageBox>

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
    switch (kind) {
    case Kind::Information:
        QMessageBox::information(parent, title, text);
        return true;
    case Kind::Warning:
        QMessageBox::warning(parent, title, text);
        return true;
    case Kind::Error:
        QMessageBox::critical(parent, title, text);
        return true;
    case Kind::Question:
        return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::No) == QMessageBox::Yes;
    }
    return true;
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

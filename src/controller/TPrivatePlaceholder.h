/*
 * Declares the placeholder private window. It answers two interfaces: the child-window one, as the
 * Private kind that sends to its alias and identifier, and the private-window one. Only the
 * identifier can be replaced, through setIdent; the alias is fixed at construction. The view and
 * input pointers stay null until the constructor creates them as children of the widget.
 */
#pragma once

#include "ChildWindow.h"
#include "IPrivateWindow.h"

#include <QWidget>

class QLineEdit;
class QPlainTextEdit;

// A private conversation shown as plain text with an input line, until the private window of its
// own module lands.
class TPrivatePlaceholder : public QWidget, public IChildWindow, public IPrivateWindow
{
    Q_OBJECT

public:
    TPrivatePlaceholder(const QString &ident, const QString &alias, QWidget *parent = nullptr);

    TChildKind childKind() const override { return TChildKind::Private; }
    QString sendTargetName() const override { return m_alias; }
    QString sendTargetId() const override { return m_ident; }

    QString ident() const override { return m_ident; }
    QString alias() const override { return m_alias; }
    void setIdent(const QString &ident) override { m_ident = ident; }
    void ShowPrivateLine(const QString &text, bool own) override;
    void ShowBusyNotice(const QString &reason) override;
    void ShowCorrespondentGone() override;
    void ShowPrivateRefused(const QString &alias) override;
    void ShowIgnoredBy() override;
    QString text() const;

signals:
    void SendLineRequested(const QString &line);

private:
    void add(const QString &line);

    QString m_ident;
    QString m_alias;
    QPlainTextEdit *m_view = nullptr;
    QLineEdit *m_input = nullptr;
};

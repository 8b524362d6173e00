#include "tform_ascii.h"

#include "MemoFile.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QTextDocument>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

tform_ascii::tform_ascii(Host host, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
    , m_host(std::move(host))
    , m_sender(new TextFileSender(m_host.sendLine, m_host.chatUp, this))
{
    setObjectName(u"form_ascii"_s);
    setWindowTitle(u"Multilines"_s);
    buildControls();
    if (m_host.privateIdent)
        m_sender->setPrivateIdent(m_host.privateIdent);
    connect(m_sender, &TextFileSender::captionChanged, this, &QWidget::setWindowTitle);
    connect(m_sender, &TextFileSender::message, this, &tform_ascii::showMessage);
}

void tform_ascii::buildControls()
{
    Flatmemo1 = new QPlainTextEdit(this);
    Flatmemo1->setObjectName(u"Flatmemo1"_s);
    QFont memoFont(u"Tahoma"_s);
    memoFont.setBold(true);
    Flatmemo1->setFont(memoFont);
    Flatmemo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Flatmemo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Flatmemo1->document()->setUndoRedoEnabled(true);

    auto *parametres = new QGroupBox(u" Parametres ..."_s, this);
    parametres->setObjectName(u"GroupParametres"_s);
    auto *label = new QLabel(u"Vitesse / ligne :"_s, parametres);
    VitesseSec = new QSpinBox(parametres);
    VitesseSec->setObjectName(u"VitesseSec"_s);
    VitesseSec->setRange(TextFileSender::kMinPause, TextFileSender::kMaxPause);
    VitesseSec->setSingleStep(1);
    VitesseSec->setValue(TextFileSender::kMinPause);
    label->setBuddy(VitesseSec);
    auto *paramLayout = new QHBoxLayout(parametres);
    paramLayout->addWidget(label);
    paramLayout->addWidget(VitesseSec);
    paramLayout->addStretch(1);

    const auto button = [this](const QString &name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(name);
        return b;
    };
    ButOk = button(u"ButOk"_s, u"Envoyer"_s);
    ButAnnuler = button(u"ButAnnuler"_s, u"Annuler"_s);
    ButQuitter = button(u"ButQuitter"_s, u"Quitter"_s);
    BoutonCharger = button(u"BoutonCharger"_s, u"Charger Texte"_s);
    BoutonSauver = button(u"BoutonSauver"_s, u"Sauvegarder"_s);
    connect(ButOk, &QPushButton::clicked, this, &tform_ascii::ButOkClick);
    connect(ButAnnuler, &QPushButton::clicked, this, &tform_ascii::ButAnnulerClick);
    connect(ButQuitter, &QPushButton::clicked, this, &tform_ascii::ButQuitterClick);
    connect(BoutonCharger, &QPushButton::clicked, this, &tform_ascii::BoutonChargerClick);
    connect(BoutonSauver, &QPushButton::clicked, this, &tform_ascii::BoutonSauverClick);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BoutonCharger);
    buttons->addWidget(BoutonSauver);
    buttons->addStretch(1);
    buttons->addWidget(ButOk);
    buttons->addWidget(ButAnnuler);
    buttons->addWidget(ButQuitter);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Flatmemo1, 1);
    layout->addWidget(parametres);
    layout->addLayout(buttons);
    resize(560, 400);
}

void tform_ascii::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void tform_ascii::closeEvent(QCloseEvent *event)
{
    m_sender->stop();
    QWidget::closeEvent(event);
}

void tform_ascii::FormShow()
{
    if (VitesseSec->value() < TextFileSender::kMinPause || VitesseSec->value() > TextFileSender::kMaxPause)
        VitesseSec->setValue(TextFileSender::kMinPause);
    // A running send keeps its caption counting down.
    if (m_sender->isRunning())
        return;
    const TextFileSender::Target target =
        m_host.currentTarget ? m_host.currentTarget() : TextFileSender::Target{};
    if (target.type == u"Salon"_s)
        setWindowTitle(u"Envoyer sur le salon "_s + target.name);
    else
        setWindowTitle(u"Envoyer a "_s + target.name);
}

QStringList tform_ascii::memoLines() const
{
    // The raw text keeps no-break spaces, which drawings made of characters rely on.
    QStringList lines = TextFileSender::linesOf(Flatmemo1->document()->toRawText());
    for (QString &line : lines)
        line = MemoFile::toCodePage(line);
    return lines;
}

void tform_ascii::ButOkClick()
{
    const TextFileSender::Target target =
        m_host.currentTarget ? m_host.currentTarget() : TextFileSender::Target{};
    m_sender->start(memoLines(), target, VitesseSec->value());
}

void tform_ascii::ButAnnulerClick()
{
    m_sender->stop();
}

void tform_ascii::ButQuitterClick()
{
    m_sender->stop();
    hide();
}

void tform_ascii::BoutonChargerClick()
{
    const QString path = chooseFile(false);
    if (!path.isEmpty())
        loadFile(path);
}

void tform_ascii::BoutonSauverClick()
{
    const QString path = chooseFile(true);
    if (!path.isEmpty())
        saveFile(path);
}

bool tform_ascii::loadFile(const QString &path)
{
    QString text;
    QString error;
    if (!MemoFile::read(path, text, error)) {
        showMessage(error);
        return false;
    }
    Flatmemo1->setPlainText(text);
    return true;
}

bool tform_ascii::saveFile(const QString &path)
{
    QString error;
    if (!MemoFile::write(path, memoLines(), error)) {
        showMessage(error);
        return false;
    }
    return true;
}

void tform_ascii::showMessage(const QString &text)
{
    if (m_showMessage)
        m_showMessage(text);
    else {
        // The text may name the file or quote it: shown as it is, never as markup.
        QMessageBox box(QMessageBox::Information, windowTitle(), text, QMessageBox::Ok, this);
        box.setTextFormat(Qt::PlainText);
        box.exec();
    }
}

QString tform_ascii::chooseFile(bool save)
{
    if (m_chooseFile)
        return m_chooseFile(save);
    if (save) {
        QFileDialog dialog(this, u"Sauvegarder sous..."_s, QString(), u"Texte (*.txt)"_s);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(u"txt"_s);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        return dialog.selectedFiles().constFirst();
    }
    return QFileDialog::getOpenFileName(this, u"Charger un fichier texte"_s, QString(), u"Texte (*.txt)"_s);
}

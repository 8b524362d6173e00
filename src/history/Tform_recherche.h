#pragma once

#include "ChildWindow.h"
#include "ConversationKind.h"
#include "SearchQuery.h"
#include "SearchResult.h"

#include <QWidget>

class ConversationIndex;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTextEdit;
class QTreeWidget;
class QTreeWidgetItem;

// "Rechercher dans les conversations": words or a phrase, a nickname, a range of days; the found
// lines grouped by conversation and day with the words marked, the conversation around the chosen
// line, and a progress bar while the logs are first indexed. Opening a line is left to the main
// window (resultOpened). Its logic is ConversationIndex; this window shows it.
class Tform_recherche : public QWidget, public IChildWindow
{
    Q_OBJECT

public:
    explicit Tform_recherche(ConversationIndex *index, QWidget *parent = nullptr);

    // --- IChildWindow ------------------------------------------------------------------------------
    TChildKind childKind() const override { return TChildKind::Other; }
    void focusForTab(bool loginInProgress) override;

    // The query the controls describe.
    TSearchQuery query() const;
    // "Rechercher" (also Enter in a field).
    void btn_rechercherClick();
    // "Ouvrir la conversation" (also a double click or Enter on a line).
    void btn_ouvrirClick();
    // Whether a search was asked and its answer has not come yet.
    bool searchPending() const { return m_pending != 0; }

    // Lines shown above and below the chosen line.
    static constexpr int ContextLines = 10;
    // Item data roles of a found line in the results.
    enum Role {
        KindRole = Qt::UserRole + 1,
        ConversationRole,
        LogPathRole,
        OffsetRole,
        LineRole,
    };
    // The heading of a group: "Salon « Accueil » – lundi 3 juin 2024 (2)".
    static QString groupTitle(const TSearchGroup &group);

signals:
    // The user opens a found line: its conversation, the log and the line's byte position in it.
    void resultOpened(TConversationKind kind, const QString &conversation, const QString &logPath,
                      qint64 offset);

private:
    void showResult(int id, const TSearchResult &result);
    void showContext(QTreeWidgetItem *item);
    void showIndexing();
    void itemActivated(QTreeWidgetItem *item);

    // Controls, named as in a form (their object names too).
    QLineEdit *edit_mots = nullptr;
    QLineEdit *edit_pseudo = nullptr;
    QCheckBox *check_dates = nullptr;
    QDateEdit *date_du = nullptr;
    QDateEdit *date_au = nullptr;
    QPushButton *btn_rechercher = nullptr;
    QLabel *label_index = nullptr;
    QProgressBar *progress_index = nullptr;
    QLabel *label_resultat = nullptr;
    QTreeWidget *tree_resultats = nullptr;
    QLabel *label_contexte = nullptr;
    QTextEdit *text_contexte = nullptr;
    QPushButton *btn_ouvrir = nullptr;

    ConversationIndex *m_index;
    int m_pending = 0;
    TSearchQuery m_lastQuery;
    bool m_lastIncomplete = false; // asked while the index was not complete: asked again after
};

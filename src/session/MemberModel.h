#pragma once

#include "TMembreInfo.h"

#include <QAbstractListModel>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace ChatGroups {
struct TMemberGroup;
}

// The members of the current room, in the order the room window shows them: by sex (women, men,
// unknown; inverted: unknown, men, women) or by nickname (inverted: the reverse), nicknames in the
// program's name order, the ignored members last in name order whatever the choice.
//
// It takes the member lines (85) as they come and tells its views only what changed: an arrival
// is one inserted row, a departure one removed row, a member listed again one changed (or moved)
// row, and a line of many members (a full list replacing the members, thousands listed at once, a
// new order, a change of the ignore list) one layout change, after which the rows that stayed keep
// their persistent indexes (a view's selection follows its member). A line that changes nothing
// changes no row. Members are found by identifier and nickname through indexes.
class MemberModel : public QAbstractListModel
{
    Q_OBJECT
    // "Membres [total; H:men; F:women; I:unknown]": the total counts the ignored members, the sexes
    // do not.
    Q_PROPERTY(QString label READ label NOTIFY labelChanged)

public:
    using IgnoreTest = std::function<bool(const QString &pseudo)>;

    enum class Order { Sex, SexInverted, Pseudo, PseudoInverted };

    // What a row gives besides Qt::DisplayRole (the nickname on one line, line breaks as blanks).
    enum Role {
        IdentRole = Qt::UserRole + 1,
        PseudoRole, // the nickname as received
        SexRole,    // "1" man, "0" woman, anything else unknown
        AgeRole,
        CityRole,
        ExtraRole,
        StatusRole,     // "0" ordinary, "1" busy (status code 64), "2" ignored
        ModeratorRole,  // bool: a moderator of the room
        IgnoredRole,    // bool
        ColourWordRole, // "bleu", "rose", "vert", "oran" (busy) or "gris" (ignored)
        HintRole,       // "age ; H|F|I ; city, extra", or "Personne ignorée"
    };

    // More members than this: the list is asked for again after each change.
    static constexpr int MaxShownBeforeRefresh = 50;
    // A line of more groups than this (or more departures) is taken as one layout change.
    static constexpr int MaxSingleChanges = 8;

    explicit MemberModel(QObject *parent = nullptr);
    ~MemberModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Who is ignored (by nickname); none without a test.
    void setIgnoreTest(IgnoreTest isIgnored);
    // The ignore list changed: every member is asked again, and moves where it now belongs.
    void refreshIgnored();

    Order order() const { return m_order; }
    void setOrder(Order order);

    // A member list line (85, the whole parameter list with p0). Groups of nine fields from p1; a
    // last group that lacks fields is taken only when it holds the identifier, nickname and sex; a
    // group with the identifier "null" is never taken. With fullList the members not in the line
    // leave. False when the line was not taken: a partial line without a whole group. A full list
    // always counts, even an empty one (it ends the wait for the room's members).
    bool AddMembers(const QStringList &params, bool fullList);
    // The members whose identifier is a field after p0 leave; false when none was here.
    bool RemoveMembers(const QStringList &params);
    // Every member leaves (a room entered).
    void clear();

    // The member with this identifier or nickname (the earliest listed of a nickname listed
    // twice); TMembreInfo::notFound() when there is none.
    TMembreInfo FindMemberById(const QString &ident) const;
    TMembreInfo FindMemberByPseudo(const QString &pseudo) const;
    // Changes a member's fields (cut to their widths); false when nobody has this identifier.
    bool UpdateMember(const QString &ident, const QString &moderateur, bool ignored, const QString &extra,
                      const QString &ville, const QString &sexe, const QString &age, const QString &status,
                      const QString &pseudo);

    // The member of a row (notFound() outside the rows), the row of an identifier or nickname (-1).
    TMembreInfo member(int row) const;
    int rowOfIdent(const QString &ident) const;
    int rowOfPseudo(const QString &pseudo) const;
    // The nicknames of the members, in the order of the rows.
    QStringList nicknames() const;

    QString label() const { return m_label; }
    // More than MaxShownBeforeRefresh members: the list is to be asked for again.
    bool requestsMore() const { return rowCount() > MaxShownBeforeRefresh; }

signals:
    void labelChanged(const QString &label);
    // A member line was taken, the ignore list asked again or another order applied, whether or not
    // a row changed: the moments the list is asked for again when it is long.
    void membersTaken();

private:
    struct Entry;
    struct Incoming;

    Incoming incomingOf(const ChatGroups::TMemberGroup &group) const;
    static void fill(Entry &entry, const Incoming &incoming);
    static bool sameAs(const Entry &entry, const Incoming &incoming);
    bool less(const Entry &a, const Entry &b) const;
    int insertionRow(const Entry &entry) const;
    void renumber(int from);
    void addToIndexes(Entry *entry);
    void removeFromIndexes(Entry *entry);

    // One row at a time.
    void insertOne(const Incoming &incoming);
    void changeOne(Entry *entry, const Incoming &incoming);
    void removeOne(Entry *entry);
    // Many rows in one layout change (or one insertion into an empty model).
    void takeMany(const std::vector<Incoming> &incoming, bool fullList);
    void removeMany(const QList<Entry *> &leaving);
    // Re-sorts every row inside one layout change, after `change` changed the entries (and marked
    // those that leave).
    void relayout(const std::function<void()> &change, LayoutChangeHint hint);
    void updateLabel();

    std::vector<std::unique_ptr<Entry>> m_rows;
    QHash<QString, Entry *> m_byIdent;
    QMultiHash<QString, Entry *> m_byPseudo;
    IgnoreTest m_isIgnored;
    Order m_order = Order::Sex;
    quint64 m_nextArrival = 0;
    quint64 m_lines = 0; // member lines taken
    QString m_label;
};

#pragma once

#include <QString>

// The user's identity on the chat. Every text has a fixed capacity in characters: writing a longer
// text keeps its first characters.
class TChatIdentity
{
public:
    static constexpr int PseudoSize = 32;
    static constexpr int AliasSize = 32;
    static constexpr int PassSize = 16;
    static constexpr int ChatIDSize = 50;
    static constexpr int AgeSize = 5;
    static constexpr int VilleSize = 25;
    static constexpr int SalonSize = 30;
    static constexpr int StatusSize = 80;

    // Sexe values.
    static constexpr quint8 SexMan = 0;
    static constexpr quint8 SexWoman = 1;
    static constexpr quint8 SexUnknown = 2;

    const QString &Pseudo() const { return m_pseudo; } // account name
    const QString &Alias() const { return m_alias; }   // nickname shown in the chat
    const QString &Pass() const { return m_pass; }     // password
    const QString &ChatID() const { return m_chatId; } // own identifier on the chat
    const QString &Age() const { return m_age; }
    const QString &Ville() const { return m_ville; }   // city
    quint8 Sexe() const { return m_sexe; }             // 0 man, 1 woman, 2 not given
    const QString &Salon() const { return m_salon; }   // start room, later the current room
    const QString &Status() const { return m_status; } // status text
    quint8 Invisible() const { return m_invisible; }   // 1: do not appear in friends' lists

    void setPseudo(const QString &text) { m_pseudo = text.left(PseudoSize); }
    void setAlias(const QString &text) { m_alias = text.left(AliasSize); }
    void setPass(const QString &text) { m_pass = text.left(PassSize); }
    void setChatID(const QString &text) { m_chatId = text.left(ChatIDSize); }
    void setAge(const QString &text) { m_age = text.left(AgeSize); }
    void setVille(const QString &text) { m_ville = text.left(VilleSize); }
    void setSexe(quint8 sexe) { m_sexe = sexe; }
    void setSalon(const QString &text) { m_salon = text.left(SalonSize); }
    void setStatus(const QString &text) { m_status = text.left(StatusSize); }
    void setInvisible(quint8 invisible) { m_invisible = invisible; }

    // Sex as the one-letter form of the validation page: "M", "F" or "X".
    QString sexLetter() const;
    // Sex as the chat's code: "1" man, "0" woman, "-1" unknown.
    QString sexWireCode() const;
    // "1" when invisible, "0" otherwise.
    QString invisibleCode() const;

    static QString sexLetter(quint8 sexe);
    static QString sexWireCode(quint8 sexe);

private:
    QString m_pseudo;
    QString m_alias;
    QString m_pass;
    QString m_chatId;
    QString m_age;
    QString m_ville;
    quint8 m_sexe = SexUnknown;
    QString m_salon;
    QString m_status;
    quint8 m_invisible = 0;
};

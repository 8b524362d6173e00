#pragma once

#include <QString>
#include <QStringList>

// The sound choices of sons.qel: five general sounds and one personal sound per correspondent.
// Every value is the name of a .wav file of the data folder's "sons" folder.
class SoundChoices
{
public:
    explicit SoundChoices(QString folder);

    // Reloads the five general values (at start-up and after the preferences are saved).
    void load();

    QString Prive() const { return m_prive; }
    QString Salon() const { return m_salon; }
    QString Deconnexion() const { return m_deconnexion; }
    QString Notify() const { return m_notify; }
    QString TextePrive() const { return m_textePrive; }

    // The sound of the private window with a correspondent (defaults to Prive).
    QString privateSound(const QString &nickname) const;
    [[nodiscard]] bool setPrivateSound(const QString &nickname, const QString &fileName);
    // Writes the five general values (the preferences dialog).
    [[nodiscard]] bool saveGeneral(const QString &prive, const QString &salon, const QString &deconnexion,
                                   const QString &notify, const QString &textePrive);

    // The ".wav" files directly in the sounds folder, sorted without regard to case.
    QStringList availableSounds() const;
    // The full path of a sound file, or "" when no such file exists (a missing file plays nothing).
    QString soundPath(const QString &fileName) const;
    // The sounds folder of the data folder ("sons", in whatever case it exists).
    QString soundsFolder() const;

    QString lastError() const { return m_lastError; }

private:
    QString fileName() const;

    QString m_folder;
    QString m_prive;
    QString m_salon;
    QString m_deconnexion;
    QString m_notify;
    QString m_textePrive;
    QString m_lastError;
};

#pragma once

#include <QByteArray>
#include <QString>

// The cipher of the passwords saved with the identities of ID.qel.
//
// Blowfish in ECB mode with the standard key schedule. Each 8-byte block is handled as two 32-bit
// halves whose bytes are read and written least significant first (the first byte of a block is the
// low byte of the left half), which is what the files written by earlier versions hold. Enciphering
// pads the text with n bytes of value n (n = 8 - length mod 8, so 1 to 8 bytes) and writes two
// upper-case hexadecimal digits per byte.
//
// The key is a setting ([Connexion] CleID of config.qel) whose default is the key of the files
// written so far; changing it makes the passwords saved before unreadable (they must be typed and
// saved again).
class PasswordCipher
{
public:
    // The key used when config.qel names none.
    static QByteArray defaultKey();
    // The key named by config.qel in a data folder: its text in Windows-1252, 8 to 56 bytes;
    // any other length falls back to the default key.
    static QByteArray keyFromSettings(const QString &folder);

    explicit PasswordCipher(QByteArray key = defaultKey());

    // The hexadecimal text of a password (Windows-1252 characters).
    QString encipher(const QString &password) const;
    // The password back from its hexadecimal text. Returns false, with a French message in error,
    // for text that is not hexadecimal, whose length is not a multiple of 16 digits, or whose
    // padding is not valid (a wrong key or a damaged file): no wrong password is ever returned.
    bool decipher(const QString &hex, QString &password, QString *error = nullptr) const;

    // Blowfish on whole blocks in the byte order above, without padding (size a multiple of 8).
    QByteArray encipherBlocks(const QByteArray &data) const;
    QByteArray decipherBlocks(const QByteArray &data) const;

private:
    QByteArray m_key;
};

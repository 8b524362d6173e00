/*
 * Enciphers and deciphers saved passwords with nettle's Blowfish. The bytes of each 32-bit half
 * are reversed around every nettle call to match the stored byte order. Both directions go through
 * runBlocks, which sets the key and processes whole 8-byte blocks in place. encipher adds padding
 * and hexadecimal text on top; decipher checks the characters, the length and the padding before
 * returning any text. The key comes from the constructor or config.qel, and the default key
 * replaces it whenever its length is outside nettle's bounds.
 */
#include "PasswordCipher.h"

#include "CodePage.h"
#include "DataFolder.h"
#include "IniFile.h"

#include <nettle/blowfish.h>

using namespace Qt::StringLiterals;

namespace {

// The key of the passwords saved by earlier versions.
constexpr char kDefaultKey[] = "Brum3v@l";

// Nettle reads and writes each 32-bit half most significant byte first; the saved passwords use the
// opposite order, so the bytes of each half are reversed on the way in and on the way out.
void swapHalves(QByteArray &data)
{
    char *p = data.data();
    // A tail shorter than four bytes is left untouched; runBlocks only passes whole blocks.
    for (qsizetype i = 0; i + 4 <= data.size(); i += 4) {
        std::swap(p[i], p[i + 3]);
        std::swap(p[i + 1], p[i + 2]);
    }
}

template <typename Fn> QByteArray runBlocks(const QByteArray &key, QByteArray data, Fn fn)
{
    // Empty input, or input that is not a whole number of blocks, gives an empty result and never
    // reaches nettle.
    if (data.isEmpty() || data.size() % BLOWFISH_BLOCK_SIZE != 0)
        return {};
    blowfish_ctx ctx;
    // A "weak" key (a repeated S-box entry) is still a usable key; nettle only reports it.
    blowfish_set_key(&ctx, static_cast<size_t>(key.size()),
                     reinterpret_cast<const uint8_t *>(key.constData()));
    // data is a by-value copy, so swapping and enciphering in place leave the caller's bytes
    // alone.
    swapHalves(data);
    auto *bytes = reinterpret_cast<uint8_t *>(data.data());
    fn(&ctx, static_cast<size_t>(data.size()), bytes, bytes);
    swapHalves(data);
    return data;
}

bool validKeyLength(qsizetype size)
{
    return size >= BLOWFISH_MIN_KEY_SIZE && size <= BLOWFISH_MAX_KEY_SIZE;
}

} // namespace

QByteArray PasswordCipher::defaultKey()
{
    return QByteArray(kDefaultKey);
}

QByteArray PasswordCipher::keyFromSettings(const QString &folder)
{
    const IniFile ini(DataFolder::resolve(folder, u"config.qel"_s));
    const QByteArray key = CodePage::toWindows1252(ini.readString(u"Connexion"_s, u"CleID"_s, QString()));
    // A missing CleID reads as an empty text, and its zero length selects the default key.
    return validKeyLength(key.size()) ? key : defaultKey();
}

PasswordCipher::PasswordCipher(QByteArray key)
    : m_key(validKeyLength(key.size()) ? std::move(key) : defaultKey())
{
}

QByteArray PasswordCipher::encipherBlocks(const QByteArray &data) const
{
    return runBlocks(m_key, data, [](const blowfish_ctx *ctx, size_t n, uint8_t *dst, const uint8_t *src) {
        blowfish_encrypt(ctx, n, dst, src);
    });
}

QByteArray PasswordCipher::decipherBlocks(const QByteArray &data) const
{
    return runBlocks(m_key, data, [](const blowfish_ctx *ctx, size_t n, uint8_t *dst, const uint8_t *src) {
        blowfish_decrypt(ctx, n, dst, src);
    });
}

QString PasswordCipher::encipher(const QString &password) const
{
    QByteArray plain = CodePage::toWindows1252(password);
    // There are always 1 to 8 bytes of padding. Example: 3 bytes of text get 5 bytes of value 5,
    // while 8 bytes get a whole extra block of 8s, so the last byte always gives the padding
    // length.
    const int pad = BLOWFISH_BLOCK_SIZE - static_cast<int>(plain.size() % BLOWFISH_BLOCK_SIZE);
    plain.append(pad, static_cast<char>(pad));
    // Each byte becomes two upper-case digits, so an 8-byte block becomes 16 characters.
    return QString::fromLatin1(encipherBlocks(plain).toHex().toUpper());
}

bool PasswordCipher::decipher(const QString &hex, QString &password, QString *error) const
{
    // The password is cleared on every failure, so no earlier or partial text is left in the
    // caller's variable.
    auto fail = [&](const QString &message) {
        password.clear();
        if (error)
            *error = message;
        return false;
    };
    for (const QChar ch : hex) {
        if (!ch.isDigit() && !(ch >= u'a' && ch <= u'f') && !(ch >= u'A' && ch <= u'F'))
            return fail(u"Le mot de passe enregistré est illisible : il contient des caractères qui ne "
                        u"sont pas hexadécimaux."_s);
    }
    // A non-empty multiple of 16 digits means at least one whole block, so plain.back() below
    // always has a byte to read.
    if (hex.isEmpty() || hex.size() % (2 * BLOWFISH_BLOCK_SIZE) != 0)
        return fail(u"Le mot de passe enregistré est illisible : sa longueur n'est pas un multiple de "
                    u"%1 octets."_s.arg(BLOWFISH_BLOCK_SIZE));
    const QByteArray plain = decipherBlocks(QByteArray::fromHex(hex.toLatin1()));
    // Example: a last byte of 5 requires the last five bytes all to be 5, and the password is the
    // three bytes before them.
    const int pad = static_cast<unsigned char>(plain.back());
    bool padOk = pad >= 1 && pad <= BLOWFISH_BLOCK_SIZE;
    for (int i = 1; padOk && i <= pad; ++i)
        padOk = static_cast<unsigned char>(plain[plain.size() - i]) == pad;
    if (!padOk)
        return fail(u"Le mot de passe enregistré est illisible : il a été chiffré avec une autre clé "
                    u"ou le fichier est abîmé."_s);
    password = CodePage::fromWindows1252(plain.left(plain.size() - pad));
    if (error)
        error->clear();
    return true;
}

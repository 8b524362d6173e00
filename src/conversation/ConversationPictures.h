#pragma once

#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

// The pictures of one conversation, each registered once under its key and named by an index that
// the conversation's messages keep. The images of the first RenderLimits::MaxPictureImages pictures
// are kept; later ones are drawn again from their keys when shown (every key the renderer gives
// names its picture).
class ConversationPictures
{
public:
    // The index of a picture, registered when new; -1 when the conversation already names
    // RenderLimits::MaxPictureKeys pictures.
    int add(const QString &key, const QImage &image);
    // The image of an index (null for an unknown index).
    QImage image(int index) const;
    QString key(int index) const { return m_keys.value(index); }
    int count() const { return int(m_keys.size()); }
    void clear();

private:
    QHash<QString, int> m_index;
    QStringList m_keys;
    QList<QImage> m_images;
};

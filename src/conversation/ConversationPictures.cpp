#include "ConversationPictures.h"

#include "ChatTextRenderer.h"
#include "RenderLimits.h"

int ConversationPictures::add(const QString &key, const QImage &image)
{
    if (const auto it = m_index.constFind(key); it != m_index.cend())
        return *it;
    if (m_keys.size() >= RenderLimits::MaxPictureKeys)
        return -1;
    const int index = int(m_keys.size());
    m_keys.append(key);
    if (m_images.size() < RenderLimits::MaxPictureImages)
        m_images.append(image);
    m_index.insert(key, index);
    return index;
}

QImage ConversationPictures::image(int index) const
{
    if (index < 0 || index >= m_keys.size())
        return {};
    if (index < m_images.size())
        return m_images.at(index);
    return ChatPictureOfKey(m_keys.at(index));
}

void ConversationPictures::clear()
{
    m_index.clear();
    m_keys.clear();
    m_images.clear();
}

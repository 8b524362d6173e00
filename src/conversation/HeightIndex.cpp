/*
 * Keeps item heights in a plain array beside a 1-based Fenwick tree over them, where node i holds
 * the sum of items i - lowest(i) + 1 .. i. An append or a single change updates the tree in place,
 * while changes at the front and removals rebuild the whole tree in linear time. Prefix sums and
 * the search for an item at a height both walk the tree by the lowest set bit.
 */
#include "HeightIndex.h"

namespace {
int lowest(int i)
{
    // This is the lowest set bit of i in two's complement: 12 (binary 1100) gives 4, so node 12
    // covers items 9..12.
    return i & -i;
}
} // namespace

void HeightIndex::clear()
{
    m_values.clear();
    m_tree.clear();
}

void HeightIndex::rebuild()
{
    const int n = size();
    // Each node adds its own value, then passes its finished sum to its parent i + lowest(i).
    // Parents always have higher indexes, so each node is complete before it is passed on.
    m_tree.assign(size_t(n) + 1, 0);
    for (int i = 1; i <= n; ++i) {
        m_tree[size_t(i)] += m_values[size_t(i - 1)];
        const int parent = i + lowest(i);
        if (parent <= n)
            m_tree[size_t(parent)] += m_tree[size_t(i)];
    }
}

void HeightIndex::append(int height)
{
    // Slot 0 is unused. It is created on the first append so that node i sits at index i.
    if (m_tree.empty())
        m_tree.push_back(0);
    m_values.push_back(height);
    // The two before() calls sum items i - lowest(i) + 1 .. i - 1, whose nodes already exist; for
    // i = 4 they give items 1..3.
    const int i = size();
    // Node i sums the items i - lowest(i) + 1 .. i.
    m_tree.push_back(height + before(i - 1) - before(i - lowest(i)));
}

void HeightIndex::prepend(const std::vector<int> &heights)
{
    m_values.insert(m_values.begin(), heights.begin(), heights.end());
    rebuild();
}

void HeightIndex::removeFront(int count)
{
    count = qBound(0, count, size());
    m_values.erase(m_values.begin(), m_values.begin() + count);
    rebuild();
}

void HeightIndex::removeBack(int count)
{
    count = qBound(0, count, size());
    m_values.resize(m_values.size() - size_t(count));
    rebuild();
}

void HeightIndex::set(int index, int height)
{
    if (index < 0 || index >= size())
        return;
    // The difference is taken in 64 bits because the difference of two ints can overflow int.
    const qint64 delta = qint64(height) - m_values[size_t(index)];
    m_values[size_t(index)] = height;
    if (delta == 0)
        return;
    // This climbs from node index + 1 through every node whose range covers the item.
    for (int i = index + 1; i <= size(); i += lowest(i))
        m_tree[size_t(i)] += delta;
}

qint64 HeightIndex::before(int index) const
{
    qint64 sum = 0;
    // The index is clamped, so a negative index gives 0 and an index past the end gives total().
    for (int i = qBound(0, index, size()); i > 0; i -= lowest(i))
        sum += m_tree[size_t(i)];
    return sum;
}

int HeightIndex::indexAt(qint64 y) const
{
    if (isEmpty() || y < 0)
        return 0;
    // The largest count of items whose heights sum to no more than y.
    int position = 0;
    // step starts at the largest power of two not above size().
    int step = 1;
    while (step * 2 <= size())
        step *= 2;
    qint64 rest = y;
    for (; step > 0; step /= 2) {
        const int next = position + step;
        // A node is taken when its whole range still fits in what is left of y. For heights 10,
        // 20, 30 and y = 15, node 2 (30) is skipped and node 1 (10) is taken, so item 1 is
        // returned, the item that spans 10..30.
        if (next <= size() && m_tree[size_t(next)] <= rest) {
            position = next;
            rest -= m_tree[size_t(next)];
        }
    }
    // A y at or past the total would give size(), so it is clamped to the last item.
    return qMin(position, size() - 1);
}

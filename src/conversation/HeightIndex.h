#pragma once

#include <QtGlobal>

#include <vector>

// The heights of a column of items (the messages a view holds) and their running sums: where an
// item starts and which item lies at a height, in logarithmic time. Items come and go at both ends
// (adding at the end is logarithmic, the other changes are linear and meant for pages of items).
class HeightIndex
{
public:
    int size() const { return int(m_values.size()); }
    bool isEmpty() const { return m_values.empty(); }
    void clear();

    void append(int height);
    void prepend(const std::vector<int> &heights);
    void removeFront(int count);
    void removeBack(int count);
    void set(int index, int height);
    int at(int index) const { return m_values[size_t(index)]; }

    // The sum of the heights of the items before an index.
    qint64 before(int index) const;
    qint64 total() const { return before(size()); }
    // The item at a height: the last whose start is not below it (0 above the first item).
    int indexAt(qint64 y) const;

private:
    void rebuild();

    std::vector<int> m_values;
    std::vector<qint64> m_tree; // Fenwick tree, 1-based
};

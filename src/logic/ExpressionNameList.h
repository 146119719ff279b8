#pragma once

#include <QString>
#include <QStringView>
#include <algorithm>
#include <utility>
#include <vector>

// The evaluator's lists of variables and functions: entries sorted by name without regard to
// letter case; each name is kept with the letter case it was given.
template <typename Value> class ExpressionNameList {
public:
    struct Entry {
        QString name;
        Value value;
    };

    const Entry* Find(QStringView name) const {
        const auto it = LowerBound(name);
        return it != FEntries.end() && Compare(it->name, name) == 0 ? &*it : nullptr;
    }

    // The caller has made sure that the name is not present.
    const Entry& Insert(QString name, Value value) {
        const auto it = LowerBound(name);
        return *FEntries.insert(it, Entry{std::move(name), std::move(value)});
    }

    bool IsEmpty() const { return FEntries.empty(); }
    const std::vector<Entry>& Entries() const { return FEntries; }

private:
    static int Compare(QStringView a, QStringView b) { return a.compare(b, Qt::CaseInsensitive); }

    typename std::vector<Entry>::const_iterator LowerBound(QStringView name) const {
        return std::lower_bound(
            FEntries.begin(), FEntries.end(), name,
            [](const Entry& entry, QStringView key) { return Compare(entry.name, key) < 0; });
    }

    std::vector<Entry> FEntries;
};

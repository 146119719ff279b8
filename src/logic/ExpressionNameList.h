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

    [[nodiscard]] const Entry* Find(QStringView name) const {
        const auto it = LowerBound(name);
        return it != FEntries.end() && Compare(it->name, name) == 0 ? &*it : nullptr;
    }

    // The caller has made sure that the name is not present.
    const Entry& Insert(QString name, Value value) {
        const auto it = LowerBound(name);
        return *FEntries.insert(it, Entry{std::move(name), std::move(value)});
    }

    [[nodiscard]] bool IsEmpty() const { return FEntries.empty(); }
    [[nodiscard]] const std::vector<Entry>& Entries() const { return FEntries; }

private:
    // Letter case folded as Qt's case-insensitive comparison does, with a quick path for the
    // ASCII names that descriptions use: every evaluation of the register logic defines a
    // variable per register, so this comparison is the evaluator's hottest loop.
    static char16_t Folded(QChar c) {
        char16_t code = c.unicode();
        if (code >= 0x80)
            code = QChar::toCaseFolded(code);
        return code >= u'a' && code <= u'z' ? char16_t(code - u'a' + u'A') : code;
    }

    static int Compare(QStringView a, QStringView b) {
        const qsizetype length = std::min(a.size(), b.size());
        for (qsizetype i = 0; i < length; ++i) {
            const char16_t x = Folded(a[i]);
            const char16_t y = Folded(b[i]);
            if (x != y)
                return x < y ? -1 : 1;
        }
        return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
    }

    [[nodiscard]] typename std::vector<Entry>::const_iterator LowerBound(QStringView name) const {
        return std::lower_bound(
            FEntries.begin(), FEntries.end(), name,
            [](const Entry& entry, QStringView key) { return Compare(entry.name, key) < 0; });
    }

    std::vector<Entry> FEntries;
};

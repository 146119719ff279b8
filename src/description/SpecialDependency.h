/*
 * Joins a register's base register name with one rule to check before a write and one rule to
 * apply after it. The rules are shared pointers to immutable rule objects.
 */
#pragma once

#include "description/AfterWriteRule.h"
#include "description/BeforeWriteRule.h"

#include <QString>

// A register's base register and its write rules. The default has no base register and
// plain (empty) rules.
class SpecialDependency {
public:
    // Each default object gets its own plain rule objects, so both rule getters return non-null
    // pointers on a default-built object.
    SpecialDependency()
        : beforeWriteRule(std::make_shared<BeforeWriteRule>()),
          afterWriteRule(std::make_shared<AfterWriteRule>()) {}
    SpecialDependency(QString baseRegister, BeforeWriteRulePtr beforeWriteRule,
                      AfterWriteRulePtr afterWriteRule)
        : baseRegister(std::move(baseRegister)), beforeWriteRule(std::move(beforeWriteRule)),
          afterWriteRule(std::move(afterWriteRule)) {}

    [[nodiscard]] const QString& GetBaseRegister() const { return baseRegister; }
    [[nodiscard]] const BeforeWriteRulePtr& GetBeforeWriteRule() const { return beforeWriteRule; }
    [[nodiscard]] const AfterWriteRulePtr& GetAfterWriteRule() const { return afterWriteRule; }

private:
    // Empty when the register has no base register.
    QString baseRegister;
    BeforeWriteRulePtr beforeWriteRule;
    AfterWriteRulePtr afterWriteRule;
};

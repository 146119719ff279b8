/*
 * Table-driven checks of ParseInteger and ParseBoolean. Each entry pairs an input with the value
 * expected, or nullopt when the text must be rejected.
 */
#include "description/DescriptionReaderCommon.h"

#include <gtest/gtest.h>

using DescriptionReaderCommon::ParseBoolean;
using DescriptionReaderCommon::ParseInteger;

TEST(ValueSyntax, Integers) {
    const struct {
        const char* text;
        std::optional<std::int32_t> value;
    } cases[] = {
        {"12", 12},
        {"  12", 12},
        {"+12", 12},
        {"-12", -12},
        {" -7 ", -7},
        {"0x1F", 31},
        {"0X1f", 31},
        {"$ff", 255},
        {"-$10", -16},
        {"0xFFFFFFFF", -1},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", std::nullopt},
        {"0x100000000", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"12x", std::nullopt},
        {"1 2", std::nullopt},
        {"0x", std::nullopt},
        {"$", std::nullopt},
        {"--1", std::nullopt},
        {"1.5", std::nullopt},
        {"0xG1", std::nullopt},
        {"true", std::nullopt},
    };
    for (const auto& entry : cases) {
        // Labels any failing expectation with the input text.
        SCOPED_TRACE(entry.text);
        EXPECT_EQ(ParseInteger(QString::fromUtf8(entry.text)), entry.value);
    }
}

TEST(ValueSyntax, Booleans) {
    const struct {
        const char* text;
        // "true" and "false" are accepted in any letter case. Any other value must parse as an
        // integer, where 0 is false and any other number is true, so "-3" gives true and "0x0"
        // gives false.
        std::optional<bool> value;
    } cases[] = {
        {"true", true},        {"TRUE", true},     {"False", false},        {"0", false},
        {"1", true},           {"-3", true},       {"0x0", false},          {" true ", true},
        {"yes", std::nullopt}, {"", std::nullopt}, {"truex", std::nullopt},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.text);
        EXPECT_EQ(ParseBoolean(QString::fromUtf8(entry.text)), entry.value);
    }
}

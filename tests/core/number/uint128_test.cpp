/*
 * Checks the two-halves 128-bit integer in arithmetic, shifts, conversions and comparisons. Tables
 * give fixed operands with results worked out beforehand, and a random test then ties division,
 * remainder and multiplication to one another without outside values. Most results are compared as
 * hexadecimal text made from the two halves, so these checks do not lean on the type's own ==
 * operator and a failure shows both halves.
 */
#include "core/number/uint128.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

namespace tasvenko {
namespace {

using U = PortableUInt128;

// The largest value, 2^128 - 1. Adding 1 to it must wrap to 0, and it equals -1 modulo 2^128.
constexpr U all{~std::uint64_t{0}, ~std::uint64_t{0}};
constexpr U mixed{0x123456789ABCDEF0, 0x0FEDCBA987654321};

// Two groups of 16 digits, a space and the closing zero take 34 characters, which fit the buffer
// of 40.
std::string hexOf(U value) {
    char text[40];
    std::snprintf(text, sizeof text, "%016llx %016llx",
                  static_cast<unsigned long long>(value.high()),
                  static_cast<unsigned long long>(value.low()));
    return text;
}

void expectSame(U value, U expected) {
    EXPECT_EQ(hexOf(value), hexOf(expected));
}

// Expected values from arbitrary-precision integers taken modulo 2^128; each
// operand and result below 2^64 written as one number, the others as {high 64
// bits, low 64 bits}.
TEST(PortableUInt128, ComputesAsIntegersModulo2To128) {
    struct Case {
        U a;
        char operation;
        U b;
        U expected;
    };
    // The rows aim at the border between the halves: a carry out of the low half, a borrow from
    // the high half, and products whose middle parts carry. With the largest value squared, (-1) *
    // (-1) modulo 2^128 leaves 1. The divisions cover divisors below and above 2^64, and a
    // dividend smaller than its divisor, which gives 0.
    const Case cases[] = {
        {0xFFFFFFFFFFFFFFFF, '+', 0x1, {0x1, 0}},
        {all, '+', 0x1, 0},
        {mixed, '+', mixed, {0x2468ACF13579BDE0, 0x1FDB97530ECA8642}},
        {{0x1, 0}, '-', 0x1, 0xFFFFFFFFFFFFFFFF},
        {0, '-', 0x1, all},
        {mixed, '-', {0xFFFF, 0xFFFFFFFFFFFFFFFF}, {0x123456789ABBDEF0, 0xFEDCBA987654322}},
        {0xFFFFFFFFFFFFFFFF, '*', 0xFFFFFFFFFFFFFFFF, {0xFFFFFFFFFFFFFFFE, 0x1}},
        {0xFFFFFFFF00000001, '*', 0x1FFFFFFFF, {0x1FFFFFFFD, 0x2FFFFFFFF}},
        {mixed, '*', 0xA, {0xB60B60B60B60B560, 0x9F49F49F49F49F4A}},
        {0x6765C793FA10079D, '*', 0x6765C793FA10079D, {0x29C30F1029939B14, 0x6664242D97D9F649}},
        {all, '*', all, 0x1},
        {{0xFFFFFFFFFFFFFFFE, 0x1}, '/', 0xFFFFFFFFFFFFFFFF, 0xFFFFFFFFFFFFFFFF},
        {mixed, '/', 0x3, {0x611722833944A50, 0x54F43E32D21C10B}},
        {all, '/', {0x1, 0x1}, 0xFFFFFFFFFFFFFFFF},
        {{0x1ABA4714957D300, 0xD0E549208B31ADB1}, '/', 0x14ADF4B7320334B9, 0x14ADF4B7320334B9},
        {0x7, '/', {0x1000000000, 0}, 0},
        {{0x8000000000000000, 0}, '/', {0x7FFFFFFFFFFFFFFF, 0xFFFFFFFFFFFFFFFF}, 0x1},
        {all, '/', {0x8000000000000000, 0x1}, 0x1},
        {{0xFFFFFFFFFFFFFFFE, 0x6}, '%', 0xFFFFFFFFFFFFFFFF, 0x5},
        {mixed, '%', 0x8AC7230489E80000, 0x403EBE3762B54321},
        {all, '%', {0x8000000000000000, 0x1}, {0x7FFFFFFFFFFFFFFF, 0xFFFFFFFFFFFFFFFE}},
        {{0x1000000000, 0x7}, '%', {0x1000000000, 0}, 0x7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(hexOf(c.a) + " " + c.operation + " " + hexOf(c.b));
        switch (c.operation) {
            case '+': expectSame(c.a + c.b, c.expected); break;
            case '-': expectSame(c.a - c.b, c.expected); break;
            case '*': expectSame(c.a * c.b, c.expected); break;
            case '/': expectSame(c.a / c.b, c.expected); break;
            case '%': expectSame(c.a % c.b, c.expected); break;
            // Catches a mistyped operation in the table, which would otherwise pass without a
            // check.
            default: FAIL() << "no such operation";
        }
    }
}

// Shifts of 0 and 64 are the delicate ones: an implementation on 64-bit halves that combines them
// with a shift by 64 - n would shift a half by 64, which C++ leaves undefined. The counts stay
// within 0 to 127.
TEST(PortableUInt128, ShiftsAcrossTheHalves) {
    struct Case {
        U value;
        bool left;
        int shift;
        U expected;
    };
    const Case cases[] = {
        {mixed, true, 0, mixed},
        {mixed, true, 1, {0x2468ACF13579BDE0, 0x1FDB97530ECA8642}},
        {mixed, true, 63, {0x7F6E5D4C3B2A190, 0x8000000000000000}},
        {mixed, true, 64, {0xFEDCBA987654321, 0}},
        {mixed, true, 65, {0x1FDB97530ECA8642, 0}},
        {0x1, true, 127, {0x8000000000000000, 0}},
        {mixed, false, 0, mixed},
        {mixed, false, 1, {0x91A2B3C4D5E6F78, 0x7F6E5D4C3B2A190}},
        {mixed, false, 63, 0x2468ACF13579BDE0},
        {mixed, false, 64, 0x123456789ABCDEF0},
        {mixed, false, 100, 0x1234567},
        {all, false, 127, 0x1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(hexOf(c.value) + (c.left ? " << " : " >> ") + std::to_string(c.shift));
        expectSame(c.left ? c.value << c.shift : c.value >> c.shift, c.expected);
    }
}

// As the number code uses it: integers of every type, negative ones modulo
// 2^128, and the low bits back.
TEST(PortableUInt128, ConvertsAsTheBuiltInTypeDoes) {
    // A negative integer must fill the high half with ones; copying just its 64 bits would give
    // 2^64 - 1 instead.
    expectSame(U{-1}, all);
    expectSame(U{std::int64_t{-2}}, {0xFFFFFFFFFFFFFFFF, 0xFFFFFFFFFFFFFFFE});
    expectSame(U{std::uint32_t{0xFFFFFFFF}}, 0xFFFFFFFF);
    expectSame(U{~std::uint64_t{0}}, 0xFFFFFFFFFFFFFFFF);
    const U value{0x123456789ABCDEF, 0xFEDCBA9876543210};
    EXPECT_EQ(static_cast<std::uint64_t>(value), 0xFEDCBA9876543210u);
    EXPECT_EQ(static_cast<std::uint32_t>(value), 0x76543210u);
    EXPECT_TRUE(value > 0xFFFFFFFFFFFFFFFFu);
    EXPECT_TRUE(U{5} == 5 && U{5} != 6 && U{5} < 6 && U{5} <= 5 && U{6} >= 5);
    // The outer parentheses are needed because the preprocessor splits macro arguments at commas
    // inside braces, though not inside parentheses.
    EXPECT_TRUE((U{1, 0} & U{1, 1}) == U(1, 0) && (U{1, 0} | 1) == U(1, 1));
    expectSame(~U{0}, all);
}

// Quotient and remainder make the dividend again, and a product divides by its
// factor, for operands of every width (the long division and its 64-bit path).
TEST(PortableUInt128, DividesConsistentlyWithMultiplying) {
    std::mt19937_64 random(20260101);
    const auto operand = [&random] {
        const U full{random(), random()};
        // A random shift by 0 to 127 gives operands of many widths; unshifted values would nearly
        // always use the high half.
        return full >> static_cast<int>(random() % 128);
    };
    for (int i = 0; i < 20000; ++i) {
        const U a = operand();
        // Setting the lowest bit keeps the divisor from being zero.
        const U b = operand() | 1;
        SCOPED_TRACE(hexOf(a) + " / " + hexOf(b));
        const U quotient = a / b;
        const U remainder = a % b;
        // Checked as well as the sum below, since a quotient one too small with a remainder one
        // divisor too large would also make the dividend again.
        ASSERT_TRUE(remainder < b);
        ASSERT_EQ(hexOf(quotient * b + remainder), hexOf(a));
        const U factor = U{random()} | 1;
        // Takes whichever half of b is in use, so both factors stay below 2^64 and dividing the
        // product by one must give back the other exactly.
        const U narrow = (b >> 64) == 0 ? b : b >> 64;  // the product stays below 2^128
        ASSERT_EQ(hexOf(factor * narrow / factor), hexOf(narrow));
    }
}

}  // namespace
}  // namespace tasvenko

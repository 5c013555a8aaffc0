#pragma once
// The oracle's results recorded once where long double is the 80-bit format
// (x86-64), so that every CPU checks its own results against them bit for bit.
// A run of random cases from a fixed seed is kept as a digest of every case's
// result bits and the digests of a sample of cases, which say where a
// difference starts; support/recorded/NAME.hpp holds the run NAME, as the
// lowerCamel constant recorded::NAME.
//
// The digests fold 64-bit words by arithmetic alone, never by a value's bytes in
// memory, so they are alike whatever the CPU's byte order.
//
// TASVENKO_RECORD_ORACLE=FOLDER makes the comparisons write their records
// there from long double's results, in place of checking them.

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "core/number/extended.hpp"

namespace tasvenko::testing {

inline constexpr int recordedSamples = 128;

struct RecordedRun {
    long cases;
    std::uint64_t digest;                                // of every case's digest, in order
    std::array<std::uint64_t, recordedSamples> samples;  // case k * (cases / recordedSamples)
};

// A fold of 64-bit words: each word mixed in by the finalizer of splitmix64.
class Digest {
  public:
    void addWord(std::uint64_t word) {
        std::uint64_t z = state_ ^ word;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
        state_ = z ^ (z >> 31);
    }
    // A value as Extended keeps it: sign, exponent and significand.
    void addValue(Extended value) {
        addWord(value.significand());
        addWord((value.negative() ? std::uint64_t{1} << 32 : 0) |
                static_cast<std::uint32_t>(value.exponent()));
    }
    // The same words for a long double of a 64-bit significand and the same value.
    void addValue(long double value) {
        const bool negative = std::signbit(value);
        if (value == 0) {
            addValue(Extended(negative, 0, 0));
            return;
        }
        int exponent = 0;
        const long double fraction = std::frexp(std::fabs(value), &exponent);
        addValue(Extended(negative, static_cast<std::uint64_t>(std::ldexp(fraction, 64)),
                          exponent - 64));
    }
    std::uint64_t value() const { return state_; }

  private:
    std::uint64_t state_ = 0;
};

// The folder TASVENKO_RECORD_ORACLE names, or "" when the results are checked.
inline std::string recordingFolder() {
    const char* folder = std::getenv("TASVENKO_RECORD_ORACLE");
    return folder != nullptr ? folder : "";
}

// Takes a run's case digests in order and compares them with its record, or
// writes a new record when recording.
class RecordedResults {
  public:
    RecordedResults(const RecordedRun& record, const char* name) : record_(record), name_(name) {}

    long cases() const { return record_.cases; }
    static bool recording() { return !recordingFolder().empty(); }

    // Folds in case `index`; for a sampled case that differs from the record,
    // what differs, otherwise "".
    std::string take(long index, std::uint64_t caseDigest) {
        all_.addWord(caseDigest);
        const long step = record_.cases / recordedSamples;
        if (index % step != 0 || index / step >= recordedSamples) return "";
        const auto sample = static_cast<std::size_t>(index / step);
        taken_[sample] = caseDigest;
        if (recording() || caseDigest == record_.samples[sample]) return "";
        char line[96];
        std::snprintf(line, sizeof line, "case %ld: digest %016llx, recorded %016llx", index,
                      static_cast<unsigned long long>(caseDigest),
                      static_cast<unsigned long long>(record_.samples[sample]));
        return line;
    }

    // After the last case: "" when every case agrees with the record (or the
    // record is written), otherwise what differs.
    std::string finish() const {
        if (recording()) return write();
        if (all_.value() == record_.digest) return "";
        return std::string("the digest of all ") + std::to_string(record_.cases) + " cases of " +
               name_ + " differs from the record; no sampled case does";
    }

  private:
    std::string write() const {
        const std::string path = recordingFolder() + "/" + name_ + ".hpp";
        std::ofstream out(path);
        out << "#pragma once\n// The oracle's results of " << name_
            << ", recorded by the test with\n"
               "// TASVENKO_RECORD_ORACLE on x86-64 (support/recorded_oracle.hpp).\n\n"
               "#include \"support/recorded_oracle.hpp\"\n\n"
               "namespace tasvenko::testing::recorded {\n\n"
               "inline constexpr RecordedRun "
            << constantName() << " = {\n    " << record_.cases << ",\n    " << hex(all_.value())
            << ",\n    {{\n";
        for (std::size_t i = 0; i < taken_.size(); i += 4) {
            out << "        ";
            for (std::size_t j = i; j < i + 4; ++j)
                out << hex(taken_[j]) << (j + 1 < i + 4 ? ", " : ",\n");
        }
        out << "    }},\n};\n\n}  // namespace tasvenko::testing::recorded\n";
        return out ? "" : "cannot write " + path;
    }
    // extended_operations as extendedOperations.
    std::string constantName() const {
        std::string name;
        for (const char* c = name_; *c != 0; ++c) {
            if (*c != '_')
                name += c != name_ && c[-1] == '_' ? static_cast<char>(*c - 'a' + 'A') : *c;
        }
        return name;
    }
    static std::string hex(std::uint64_t value) {
        char text[24];
        std::snprintf(text, sizeof text, "0x%016llX", static_cast<unsigned long long>(value));
        return text;
    }

    const RecordedRun& record_;
    const char* name_;
    Digest all_;
    std::array<std::uint64_t, recordedSamples> taken_{};
};

}  // namespace tasvenko::testing

/*
 * Gives a filter's settings their defaults and limits, and reads the short form that stands in for
 * the full object.
 */
#include "engine/audio/SynthFilter.hpp"

namespace engine {

namespace {

// Shared by the table and the shorthand, so both accept the same cutoffs; the defaults of 0 lie
// below it.
constexpr FieldBounds<float> kCutoff{10.0f, 20000.0f};

}  // namespace

const FieldTable<SynthFilter>& SynthFilter::Fields() {
    using F = FieldTable<SynthFilter>;
    // A voice without a filter keeps the default: from 0 is off.
    static const F table(
        "SynthFilter", "A filter whose cutoff glides over the voice.",
        {
            F::Notes("doc"),
            F::Number("from", &SynthFilter::from, 0.0f, kCutoff, "Hz", "Cutoff at the start of the voice")
                .Required(),
            F::Number("to", &SynthFilter::to, 0.0f, kCutoff, "Hz", "Cutoff at the end; 0 keeps from"),
            F::Number("poles", &SynthFilter::poles, 1, {1, 4}, "", "Filters in a row, 6 dB per octave each"),
        });
    return table;
}

SynthFilter SynthFilter::FromShorthand(const JsonReader& value) {
    // Starts from the table's defaults, so a lone number leaves `to` at 0 (keep `from`) and poles
    // at 1.
    SynthFilter filter;
    if (value.IsNumber()) {
        filter.from = value.GetInRange<float>(kCutoff.min, kCutoff.max);
        return filter;
    }
    // The size is checked before either element is indexed; [200, 4000] gives from 200, to 4000.
    value.Check(value.IsArray() && value.Size() == 2, "a filter sweep is [from, to] in Hz");
    filter.from = value.Index(0).GetInRange<float>(kCutoff.min, kCutoff.max);
    filter.to = value.Index(1).GetInRange<float>(kCutoff.min, kCutoff.max);
    return filter;
}

}  // namespace engine

/*
 * Builds a fresh Parameter for a name by searching a constant table from the top. The name and a
 * zero value are written before the search, so an unlisted name still gives a usable record.
 */
#include "entity/ParametersLibrary.h"

namespace Hv::Entity
{

namespace
{
struct Row
{
    ParameterName name;
    double value;
    double minimum;
    double maximum;
    double step;
    const char* unit;
};

// Parameters not listed get only their name and a value of 0.
constexpr Row Rows[] = {
    {ParameterName::RecordingOffset, 0, 0, 50, 0.1, "sec"},
    {ParameterName::Width, 0, 16, 2000, 4, ""},
    {ParameterName::Height, 0, 0, 2000, 1, ""},
    {ParameterName::Exposure, 0, 0, 100, 0.1, "ms"},
    {ParameterName::Framerate, 0, 0, 10000, 1, ""},
    {ParameterName::Gain, 0, 0, 60, 0.1, "dB"},
    {ParameterName::GainRed, 0, 0, 60, 0.1, "dB"},
    {ParameterName::GainBlue, 0, 0, 60, 0.1, "dB"},
    {ParameterName::BlackLevel, 0, -100, 100, 0.1, ""},
    {ParameterName::Brightness, 0, -255, 255, 1, ""},
    {ParameterName::Contrast, 100, 0, 900, 1, ""},
};
} // namespace

Parameter ParametersLibrary::GetParameter(ParameterName name)
{
    Parameter parameter;
    parameter.Value = 0.0;
    parameter.Name = name;
    // Gain gets 0 to 60 in steps of 0.1 with unit "dB"; Gamma has no row, so its range and step
    // keys stay missing and read 0.
    for (const Row& row : Rows)
    {
        if (row.name != name)
            continue;
        parameter.Minimum = row.minimum;
        parameter.Maximum = row.maximum;
        parameter.Step = row.step;
        // Zero is already stored, so only Contrast, with 100, writes its value again.
        if (row.value != 0)
            parameter.Value = row.value;
        parameter.Unit = QString::fromLatin1(row.unit);
        break;
    }
    return parameter;
}

} // namespace Hv::Entity

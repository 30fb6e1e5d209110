#pragma once

#include "gige_export.h"

#include <QString>

namespace Hv::Gige
{

// Which of a connected camera's three feature maps a node is looked up in. The
// camera map is the camera's own GenICam description; the stream and transport
// maps are small tables the layer serves itself (see GigeConnection).
enum class NodeMap
{
    Camera,
    Stream,
    Transport,
};

enum class NodeType
{
    Other,
    Integer,
    Float,
    Enumeration,
    Boolean,
    Command,
    String,
};

// GenICam access modes. A node that is locked (its pIsLocked is true, for
// example the size while acquisition runs) is reported ReadOnly.
enum class NodeAccess
{
    NotImplemented,
    NotAvailable,
    WriteOnly,
    ReadOnly,
    ReadWrite,
};

// What is known of one node. Limits and increment are filled for integer and
// floating-point nodes only; an integer's are whole numbers.
struct GIGE_EXPORT NodeInfo
{
    QString Name;
    NodeType Type = NodeType::Other;
    NodeAccess Access = NodeAccess::NotImplemented;
    double Minimum = 0.0;
    double Maximum = 0.0;
    double Increment = 0.0;
    // The node declares a fixed increment (GenICam's increment mode "fixed").
    bool FixedIncrement = false;

    bool IsReadable() const { return Access == NodeAccess::ReadOnly || Access == NodeAccess::ReadWrite; }
    bool IsWritable() const { return Access == NodeAccess::WriteOnly || Access == NodeAccess::ReadWrite; }
};

} // namespace Hv::Gige

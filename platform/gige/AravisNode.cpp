/*
 * Finds, describes, reads and writes a camera's features by way of the library's GenICam nodes.
 * The text methods pick a typed method from TypeOf, and the typed ones share one sequence: check
 * the node's type, check its access, call the library, then let ThrowIfSet turn a failure into a
 * GigeError. AccessOf is the base of the access checks and of Info, and it may throw itself when
 * the camera cannot be asked. ForceInteger is the exception that leaves the access check out.
 * Nodes are handed around as plain pointers without taking a reference.
 */
#include "AravisNode.h"

#include "AravisError.h"
#include "GigeError.h"

#include <arv.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace Hv::Gige
{

namespace
{
QString NameOf(ArvGcFeatureNode* node)
{
    return QString::fromUtf8(arv_gc_feature_node_get_name(node));
}

[[noreturn]] void ThrowWrongType(ArvGcFeatureNode* node, const char* what)
{
    // The caller's text brings its own article: "an integer" gives "[Gain] Not an integer
    // feature". Both arguments go into one arg call, so a percent sign in the name is not taken
    // for a placeholder.
    throw GigeError(GigeError::Kind::AccessRefused,
                    QStringLiteral("[%1] Not %2 feature").arg(NameOf(node), QLatin1String(what)));
}

// Refuses a read (or a write) that the node's access mode does not allow.
void RequireAccess(ArvGcFeatureNode* node, bool write)
{
    // An absent node is NodeUnavailable for reads and writes alike, while a node that exists but
    // works only the other way is AccessRefused. A locked read-write node arrives here as
    // ReadOnly, so it can still be read and a write gets the read only message.
    switch (AravisNode::AccessOf(node))
    {
    case NodeAccess::NotImplemented:
        throw GigeError(GigeError::Kind::NodeUnavailable,
                        QStringLiteral("[%1] Not implemented").arg(NameOf(node)));
    case NodeAccess::NotAvailable:
        throw GigeError(GigeError::Kind::NodeUnavailable,
                        QStringLiteral("[%1] Not available").arg(NameOf(node)));
    case NodeAccess::WriteOnly:
        if (!write)
            throw GigeError(GigeError::Kind::AccessRefused,
                            QStringLiteral("[%1] Read error on write only feature").arg(NameOf(node)));
        break;
    case NodeAccess::ReadOnly:
        if (write)
            throw GigeError(GigeError::Kind::AccessRefused,
                            QStringLiteral("[%1] Write error on read only feature").arg(NameOf(node)));
        break;
    case NodeAccess::ReadWrite:
        break;
    }
}

void RequireReadable(ArvGcFeatureNode* node)
{
    RequireAccess(node, false);
}

void RequireWritable(ArvGcFeatureNode* node)
{
    RequireAccess(node, true);
}

// Whether the description itself gives the node an increment (Inc or pInc).
bool DeclaresIncrement(ArvGcFeatureNode* node)
{
    // Looks at the node's direct children only. Info needs this because an increment of 1 may be
    // declared or merely implied, and the number alone does not tell which.
    for (ArvDomNode* child = arv_dom_node_get_first_child(ARV_DOM_NODE(node)); child != nullptr;
         child = arv_dom_node_get_next_sibling(child))
    {
        const char* name = arv_dom_node_get_node_name(child);
        if (name != nullptr && (std::strcmp(name, "Inc") == 0 || std::strcmp(name, "pInc") == 0))
            return true;
    }
    return false;
}

// A limit the description does not define is no limit; any other failure is one.
template <typename T> T LimitOrDefault(T value, GError*& error, T unlimited)
{
    // The library call that fills the error is itself an argument of this function. The error is
    // bound by reference and first read here, after the arguments are evaluated, so their order
    // does not matter.
    if (error != nullptr && error->domain == ARV_GC_ERROR && error->code == ARV_GC_ERROR_PROPERTY_NOT_DEFINED)
    {
        // Frees the error and sets it back to null, so that Info can pass the same variable to its
        // next library call.
        g_clear_error(&error);
        return unlimited;
    }
    AravisError::ThrowIfSet(error);
    return value;
}

ArvGcInteger* AsInteger(ArvGcFeatureNode* node)
{
    // The type is tested before the cast because GLib's cast macro only logs a warning on a
    // mismatch and returns the pointer anyway. An enumeration passes this test too, so GetInteger
    // and SetInteger also work on its number.
    if (!ARV_IS_GC_INTEGER(node))
        ThrowWrongType(node, "an integer");
    return ARV_GC_INTEGER(node);
}

ArvGcFloat* AsFloat(ArvGcFeatureNode* node)
{
    if (!ARV_IS_GC_FLOAT(node))
        ThrowWrongType(node, "a floating-point");
    return ARV_GC_FLOAT(node);
}

ArvGcEnumeration* AsEnumeration(ArvGcFeatureNode* node)
{
    if (!ARV_IS_GC_ENUMERATION(node))
        ThrowWrongType(node, "an enumeration");
    return ARV_GC_ENUMERATION(node);
}

ArvGcBoolean* AsBoolean(ArvGcFeatureNode* node)
{
    if (!ARV_IS_GC_BOOLEAN(node))
        ThrowWrongType(node, "a boolean");
    return ARV_GC_BOOLEAN(node);
}

ArvGcString* AsString(ArvGcFeatureNode* node)
{
    if (!ARV_IS_GC_STRING(node))
        ThrowWrongType(node, "a string");
    return ARV_GC_STRING(node);
}

// Integer text: decimal, or a whole number in floating-point notation ("1e+06").
qint64 IntegerFromText(ArvGcFeatureNode* node, const QString& text)
{
    bool ok = false;
    // Plain integers are parsed without going through a double, which keeps values above 2^53
    // exact, such as 9007199254740993.
    const qint64 value = text.trimmed().toLongLong(&ok);
    if (ok)
        return value;
    const double number = text.trimmed().toDouble(&ok);
    // "1e+06" gives 1000000, while "2.5", "inf" and "nan" are refused. The bound stays just under
    // 2^63, about 9.223e18, because converting a larger double to qint64 is undefined.
    if (ok && std::isfinite(number) && number == std::trunc(number) && std::fabs(number) < 9.2e18)
        return qint64(number);
    throw GigeError(GigeError::Kind::AccessRefused,
                    QStringLiteral("[%1] \"%2\" is not a whole number").arg(NameOf(node), text));
}

double FloatFromText(ArvGcFeatureNode* node, const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok)
        throw GigeError(GigeError::Kind::AccessRefused,
                        QStringLiteral("[%1] \"%2\" is not a number").arg(NameOf(node), text));
    return value;
}
} // namespace

ArvGcFeatureNode* AravisNode::TryFind(ArvDevice* device, const QString& name)
{
    ArvGcNode* node = arv_device_get_feature(device, name.toUtf8().constData());
    // Null covers two cases: no node of that name, and a node that is not a feature. Find reports
    // both as NodeMissing.
    return node != nullptr && ARV_IS_GC_FEATURE_NODE(node) ? ARV_GC_FEATURE_NODE(node) : nullptr;
}

ArvGcFeatureNode* AravisNode::Find(ArvDevice* device, const QString& name)
{
    ArvGcFeatureNode* node = TryFind(device, name);
    if (node == nullptr)
        throw GigeError(GigeError::Kind::NodeMissing, QStringLiteral("[%1] Feature not found").arg(name));
    return node;
}

NodeType AravisNode::TypeOf(ArvGcFeatureNode* node)
{
    // An enumeration also answers as an integer and a string: test it first.
    if (ARV_IS_GC_ENUMERATION(node))
        return NodeType::Enumeration;
    if (ARV_IS_GC_BOOLEAN(node))
        return NodeType::Boolean;
    if (ARV_IS_GC_COMMAND(node))
        return NodeType::Command;
    if (ARV_IS_GC_FLOAT(node))
        return NodeType::Float;
    if (ARV_IS_GC_INTEGER(node))
        return NodeType::Integer;
    if (ARV_IS_GC_STRING(node))
        return NodeType::String;
    // What remains is, for example, a category. GetText and SetText then fall back on the
    // library's own string conversion.
    return NodeType::Other;
}

NodeAccess AravisNode::AccessOf(ArvGcFeatureNode* node)
{
    GError* error = nullptr;
    // The questions go from the broadest to the narrowest, and the first negative answer ends the
    // search. ThrowIfSet leaves the error null when it returns, so the one variable serves all
    // three library calls.
    const bool implemented = arv_gc_feature_node_is_implemented(node, &error);
    AravisError::ThrowIfSet(error);
    if (!implemented)
        return NodeAccess::NotImplemented;
    const bool available = arv_gc_feature_node_is_available(node, &error);
    AravisError::ThrowIfSet(error);
    if (!available)
        return NodeAccess::NotAvailable;

    NodeAccess access = NodeAccess::NotAvailable;
    switch (arv_gc_feature_node_get_actual_access_mode(node))
    {
    case ARV_GC_ACCESS_MODE_RO:
        access = NodeAccess::ReadOnly;
        break;
    case ARV_GC_ACCESS_MODE_WO:
        access = NodeAccess::WriteOnly;
        break;
    case ARV_GC_ACCESS_MODE_RW:
        access = NodeAccess::ReadWrite;
        break;
    default:
        return NodeAccess::NotAvailable;
    }
    // A lock takes away writing only, so a read-only node has nothing more to lose and the lock
    // need not be evaluated.
    if (access == NodeAccess::ReadOnly)
        return access;

    // A locked node cannot be written for now (the library does not check it).
    const bool locked = arv_gc_feature_node_is_locked(node, &error);
    AravisError::ThrowIfSet(error);
    if (!locked)
        return access;
    // Without its write side a read-write node is still readable, but a write-only node has no use
    // left.
    return access == NodeAccess::ReadWrite ? NodeAccess::ReadOnly : NodeAccess::NotAvailable;
}

NodeInfo AravisNode::Info(ArvGcFeatureNode* node)
{
    NodeInfo info;
    info.Name = NameOf(node);
    info.Type = TypeOf(node);
    info.Access = AccessOf(node);
    // Limits are not asked of a node that is absent; they keep the values NodeInfo starts with. A
    // write-only node does go on to have its limits read.
    if (info.Access == NodeAccess::NotImplemented || info.Access == NodeAccess::NotAvailable)
        return info;

    GError* error = nullptr;
    if (info.Type == NodeType::Integer)
    {
        ArvGcInteger* integer = ARV_GC_INTEGER(node);
        // The template type is spelled out so that the call's result and the GLib constant need
        // not have the same type. As doubles, limits beyond 2^53 are rounded: G_MAXINT64 comes out
        // as 2^63.
        info.Minimum =
            double(LimitOrDefault<gint64>(arv_gc_integer_get_min(integer, &error), error, G_MININT64));
        info.Maximum =
            double(LimitOrDefault<gint64>(arv_gc_integer_get_max(integer, &error), error, G_MAXINT64));
        const qint64 increment = arv_gc_integer_get_inc(integer, &error);
        if (error != nullptr)
        {
            // No increment defined: every whole number.
            g_clear_error(&error);
            info.Increment = 1.0;
        }
        else
            info.Increment = double(increment > 0 ? increment : 1);
        // An increment of 4 is fixed. An increment of 1 is fixed only when the description
        // declares it, so a node with no Inc element reports a step of 1 that is not fixed.
        info.FixedIncrement = increment > 1 || DeclaresIncrement(node);
    }
    else if (info.Type == NodeType::Float)
    {
        ArvGcFloat* number = ARV_GC_FLOAT(node);
        info.Minimum = LimitOrDefault(arv_gc_float_get_min(number, &error), error, -G_MAXDOUBLE);
        info.Maximum = LimitOrDefault(arv_gc_float_get_max(number, &error), error, G_MAXDOUBLE);
        const double increment = arv_gc_float_get_inc(number, &error);
        // A failure here is dropped rather than thrown, and both increment fields then keep their
        // initial values. The same happens for zero, negative and infinite increments.
        if (error != nullptr)
            g_clear_error(&error);
        // The library answers the smallest double for "no increment".
        else if (increment > G_MINDOUBLE && std::isfinite(increment))
        {
            info.Increment = increment;
            info.FixedIncrement = true;
        }
    }
    return info;
}

QString AravisNode::GetText(ArvGcFeatureNode* node)
{
    switch (TypeOf(node))
    {
    case NodeType::Integer:
        return QString::number(GetInteger(node));
    case NodeType::Float:
        // Six significant digits: 12345.678 reads as "12345.7" and 1000000 as "1e+06". Callers
        // that need the full value use GetFloat.
        return QString::number(GetFloat(node), 'g', 6);
    case NodeType::Enumeration:
        return GetEnumeration(node);
    case NodeType::Boolean:
        return GetBoolean(node) ? QStringLiteral("1") : QStringLiteral("0");
    case NodeType::String:
        return GetString(node);
    case NodeType::Command:
        // A command has no value to show, so the answer is empty and no access check is made.
        return QString();
    case NodeType::Other:
        break;
    }
    RequireReadable(node);
    GError* error = nullptr;
    const char* text = arv_gc_feature_node_get_value_as_string(node, &error);
    AravisError::ThrowIfSet(error);
    // The library's string is copied, so the result does not depend on how long the library keeps
    // it.
    return QString::fromUtf8(text);
}

void AravisNode::SetText(ArvGcFeatureNode* node, const QString& text)
{
    switch (TypeOf(node))
    {
    case NodeType::Integer:
        // The text is parsed before SetInteger checks access, so malformed text is reported first
        // even when the node is locked.
        SetInteger(node, IntegerFromText(node, text));
        return;
    case NodeType::Float:
        SetFloat(node, FloatFromText(node, text));
        return;
    case NodeType::Enumeration:
        SetEnumeration(node, text.trimmed());
        return;
    case NodeType::Boolean:
    {
        const QString value = text.trimmed();
        // Any other text counts as false without an error, "yes", "2" and an empty text included.
        SetBoolean(node, value == QLatin1String("1") ||
                             value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0);
        return;
    }
    case NodeType::String:
        // The text goes in untrimmed, unlike the other types, because blanks can be part of a
        // string's value.
        SetString(node, text);
        return;
    case NodeType::Command:
        // The text is ignored: writing "0" to a command runs it just as "1" does.
        Execute(node);
        return;
    case NodeType::Other:
        break;
    }
    RequireWritable(node);
    GError* error = nullptr;
    arv_gc_feature_node_set_value_from_string(node, text.toUtf8().constData(), &error);
    AravisError::ThrowIfSet(error);
}

qint64 AravisNode::GetInteger(ArvGcFeatureNode* node)
{
    // The type test comes first because it is local, while the access check may have to evaluate
    // other nodes of the description. The other typed getters and setters keep this order.
    ArvGcInteger* integer = AsInteger(node);
    RequireReadable(node);
    GError* error = nullptr;
    const qint64 value = arv_gc_integer_get_value(integer, &error);
    AravisError::ThrowIfSet(error);
    return value;
}

double AravisNode::GetFloat(ArvGcFeatureNode* node)
{
    ArvGcFloat* number = AsFloat(node);
    RequireReadable(node);
    GError* error = nullptr;
    const double value = arv_gc_float_get_value(number, &error);
    AravisError::ThrowIfSet(error);
    return value;
}

QString AravisNode::GetEnumeration(ArvGcFeatureNode* node)
{
    ArvGcEnumeration* enumeration = AsEnumeration(node);
    RequireReadable(node);
    GError* error = nullptr;
    const char* entry = arv_gc_enumeration_get_string_value(enumeration, &error);
    // The error is looked at before the entry is used, since a failed call gives no usable string.
    AravisError::ThrowIfSet(error);
    return QString::fromUtf8(entry);
}

bool AravisNode::GetBoolean(ArvGcFeatureNode* node)
{
    ArvGcBoolean* boolean = AsBoolean(node);
    RequireReadable(node);
    GError* error = nullptr;
    const bool value = arv_gc_boolean_get_value(boolean, &error);
    AravisError::ThrowIfSet(error);
    return value;
}

QString AravisNode::GetString(ArvGcFeatureNode* node)
{
    ArvGcString* string = AsString(node);
    RequireReadable(node);
    GError* error = nullptr;
    const char* value = arv_gc_string_get_value(string, &error);
    AravisError::ThrowIfSet(error);
    return QString::fromUtf8(value);
}

void AravisNode::SetInteger(ArvGcFeatureNode* node, qint64 value)
{
    ArvGcInteger* integer = AsInteger(node);
    RequireWritable(node);
    GError* error = nullptr;
    // The range is left to the library, whose check GigeConnectionPrivate::Open switches on. A
    // value outside it comes back as ARV_GC_ERROR_OUT_OF_RANGE, which KindOf maps to
    // AccessRefused.
    arv_gc_integer_set_value(integer, value, &error);
    AravisError::ThrowIfSet(error);
}

void AravisNode::SetFloat(ArvGcFeatureNode* node, double value)
{
    ArvGcFloat* number = AsFloat(node);
    RequireWritable(node);
    GError* error = nullptr;
    arv_gc_float_set_value(number, value, &error);
    AravisError::ThrowIfSet(error);
}

void AravisNode::SetEnumeration(ArvGcFeatureNode* node, const QString& entry)
{
    ArvGcEnumeration* enumeration = AsEnumeration(node);
    RequireWritable(node);
    GError* error = nullptr;
    // An entry name the enumeration does not have is refused by the library and ends as
    // AccessRefused. The temporary UTF-8 copy lives until the call returns.
    arv_gc_enumeration_set_string_value(enumeration, entry.toUtf8().constData(), &error);
    AravisError::ThrowIfSet(error);
}

void AravisNode::SetBoolean(ArvGcFeatureNode* node, bool value)
{
    ArvGcBoolean* boolean = AsBoolean(node);
    RequireWritable(node);
    GError* error = nullptr;
    arv_gc_boolean_set_value(boolean, value, &error);
    AravisError::ThrowIfSet(error);
}

void AravisNode::SetString(ArvGcFeatureNode* node, const QString& value)
{
    ArvGcString* string = AsString(node);
    RequireWritable(node);
    GError* error = nullptr;
    arv_gc_string_set_value(string, value.toUtf8().constData(), &error);
    AravisError::ThrowIfSet(error);
}

void AravisNode::Execute(ArvGcFeatureNode* node)
{
    if (!ARV_IS_GC_COMMAND(node))
        ThrowWrongType(node, "a command");
    RequireWritable(node);
    GError* error = nullptr;
    // Returns once the command is written and does not wait for the camera to finish it.
    arv_gc_command_execute(ARV_GC_COMMAND(node), &error);
    AravisError::ThrowIfSet(error);
}

void AravisNode::ForceInteger(ArvGcFeatureNode* node, qint64 value)
{
    GError* error = nullptr;
    // The lock node that GigeConnectionPrivate::LockTransportParameters writes may be declared as
    // a boolean or as an integer, so both are served; for a boolean any value but 0 means true.
    // The type check and the library's errors still throw.
    if (ARV_IS_GC_BOOLEAN(node))
        arv_gc_boolean_set_value(ARV_GC_BOOLEAN(node), value != 0, &error);
    else
        arv_gc_integer_set_value(AsInteger(node), value, &error);
    AravisError::ThrowIfSet(error);
}

} // namespace Hv::Gige

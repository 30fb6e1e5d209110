#pragma once

#include "GigeNode.h"

#include <QString>

typedef struct _ArvDevice ArvDevice;
typedef struct _ArvGcFeatureNode ArvGcFeatureNode;

namespace Hv::Gige
{

// The camera's own nodes, reached through the library's GenICam tree. Reads
// and writes go to the camera every time: nothing is kept here. The library
// ignores a node's lock and availability when it writes, so every read and
// write checks the access mode first.
class AravisNode
{
public:
    // NodeMissing when the description has no feature of that name.
    static ArvGcFeatureNode* Find(ArvDevice* device, const QString& name);
    static ArvGcFeatureNode* TryFind(ArvDevice* device, const QString& name);

    static NodeType TypeOf(ArvGcFeatureNode* node);
    static NodeAccess AccessOf(ArvGcFeatureNode* node);
    static NodeInfo Info(ArvGcFeatureNode* node);

    static QString GetText(ArvGcFeatureNode* node);
    static void SetText(ArvGcFeatureNode* node, const QString& text);

    static qint64 GetInteger(ArvGcFeatureNode* node);
    static double GetFloat(ArvGcFeatureNode* node);
    static QString GetEnumeration(ArvGcFeatureNode* node);
    static bool GetBoolean(ArvGcFeatureNode* node);
    static QString GetString(ArvGcFeatureNode* node);

    static void SetInteger(ArvGcFeatureNode* node, qint64 value);
    static void SetFloat(ArvGcFeatureNode* node, double value);
    static void SetEnumeration(ArvGcFeatureNode* node, const QString& entry);
    static void SetBoolean(ArvGcFeatureNode* node, bool value);
    static void SetString(ArvGcFeatureNode* node, const QString& value);
    static void Execute(ArvGcFeatureNode* node);

    // Writes without the access check, for the layer's own bookkeeping nodes.
    static void ForceInteger(ArvGcFeatureNode* node, qint64 value);

private:
    AravisNode() = delete;
};

} // namespace Hv::Gige

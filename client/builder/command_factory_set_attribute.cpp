// The set-attribute factory: four ways to give the value, one core that
// checks node, attribute and value, and the value check that keeps NaN off
// the wire.
#include "client/builder/command_factory.h"

#include "base/exception.h"
#include "client/command/set_attribute_command.h"
#include "object/attribute/attribute_double.h"
#include "object/attribute/attribute_float.h"
#include "object/attribute/attribute_wstring.h"
#include "object/attribute/multi_channel_attribute.h"
#include "system/log/report.h"

#include <cmath>
#include <memory>

// The value is held from the first line, so that no failed check leaks it.
void QVCommandFactory::setAttribute(const NBXString& node, const NBXString& attribute,
                                    NBXAttribute* value) {
  std::unique_ptr<NBXAttribute> owned(value);
  if (!owned) throw NBXNullPointerException("NBXAttribute");
  require(node, "No node name");
  require(attribute, "No attribute name");
  if (!isValidValue(*owned)) {
    NBXReportError() << "qv2.setAttribute(" << node.c_str() << "," << attribute.c_str()
                     << ") called with invalid value " << owned->toString().c_str() << std::endl;
    return;
  }
  addCommand(new QVSetAttributeCommand(node, attribute, owned.release()));
}

// A clone that is no attribute counts as a missing value.
void QVCommandFactory::setAttribute(const NBXString& node, const NBXString& attribute,
                                    const NBXAttribute& value) {
  setAttribute(node, attribute, nbxCloneAs<NBXAttribute>(value).release());
}

void QVCommandFactory::setAttribute(const NBXString& node, const NBXString& attribute,
                                    const NBXWString& value) {
  setAttribute(node, attribute, new NBXAttributeWString(value));
}

void QVCommandFactory::setAttribute(const NBXString& node, const NBXString& attribute,
                                    const NBXString& value) {
  setAttribute(node, attribute, new NBXAttributeWString(value));
}

// Every channel that can hold a float is looked at: those of the
// many-channel attributes, whatever their count (a one-element
// NBXAttributeVecNf too), and the one of a float or double. Integer,
// boolean and text channels never hold NaN.
bool QVCommandFactory::isValidValue(const NBXAttribute& value) {
  const int count = value.getChannelCount();
  const bool floating = count > 1 || dynamic_cast<const NBXMultiChannelAttribute*>(&value) ||
                        dynamic_cast<const NBXAttributeFloat*>(&value) ||
                        dynamic_cast<const NBXAttributeDouble*>(&value);
  if (!floating) return true;
  for (int channel = count - 1; channel >= 0; --channel) {
    if (std::isnan(value.getChannelValue(channel))) return false;
  }
  return true;
}

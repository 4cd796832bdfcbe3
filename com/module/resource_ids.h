// Resource ids of the module, shared by the resource script and the code.
#ifndef COM_MODULE_RESOURCE_IDS_H
#define COM_MODULE_RESOURCE_IDS_H

#define kModuleNameString 100
#define kTitleManagerRegistryScript 101
#define kAnimationRegistryScript 104
#define kCommandListRegistryScript 108

#endif

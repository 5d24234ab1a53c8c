#include "model/resources/EmbeddedResources.h"

#include <BinaryData.h>

#include <cstring>

const char* findResource (const char* name, int& size)
{
    size = 0;
    if (name == nullptr || *name == '\0')
        return nullptr;

    // The generated lookup goes by a hash of the name alone; a name whose hash
    // happens to equal a resource's must not return that resource.
    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
        if (std::strcmp (BinaryData::namedResourceList[i], name) == 0)
            return BinaryData::getNamedResource (name, size);

    return nullptr;
}

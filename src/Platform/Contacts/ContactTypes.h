#pragma once

namespace Platform::Contacts {

// The access a contact store is requested with.
enum class ContactStoreAccessType { AppContactsReadWrite = 0, AllContactsReadOnly = 1, AllContactsReadWrite = 2 };

// What other applications may do with a list; recorded with the list.
enum class ContactListOtherAppReadAccess { SystemOnly = 0, Limited = 1, Full = 2, None = 3 };
enum class ContactListOtherAppWriteAccess { None = 0, SystemOnly = 1, Limited = 2 };

} // namespace Platform::Contacts

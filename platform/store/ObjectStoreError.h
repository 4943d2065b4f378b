#pragma once
// Error codes of the object store (SQL failures themselves are reported in
// NSSQLiteErrorDomain with SQLite's code).

inline constexpr const char* ObjectStoreErrorDomain = "ObjectStoreErrorDomain";

enum ObjectStoreErrorCode : long {
  ObjectStoreModelFileError = 1,  // the model file cannot be read or is not JSON
  ObjectStoreModelInvalidError,   // the model's entities contradict each other
  ObjectStoreNotSetUpError,       // no store is set up (or it was cleaned up)
  ObjectStoreOpenError,           // the store's file or folder cannot be used
  ObjectStoreImportError,         // import given something other than a dictionary
};

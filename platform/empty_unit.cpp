// Keeps a platform library that has no sources yet a valid static archive.
namespace platform { }

// libzip's functions that the zip archives call, forwarded to the library loaded the first time
// an archive is read or written (a quiz bundle opened or shared): the program's start never
// loads it, nor the libraries it brings (libcrypto among them). Each forwarder has the header's
// own signature, so a mismatch does not compile.
#include <zip.h>

#include "program/on_demand_library.h"

namespace {

// The object is made at the first call, which does not yet load anything: that waits for Loaded()
// or for the first function looked up.
ardevo::OnDemandLibrary& Zip() {
    static ardevo::OnDemandLibrary library(ARDEVO_ZIP_SONAME);
    return library;
}

}  // namespace

extern "C" {

// Where the library is missing, no archive is made and the error says why: a bundle is then
// refused with that reason, as any archive that does not read.
void zip_error_init(zip_error_t* error) {
    if (!Zip().Loaded()) {
        *error = zip_error_t{ZIP_ER_OK, 0, nullptr};
        return;
    }
    // Reached only with the library loaded. The pointer is looked up on the first pass and kept
    // for the later ones.
    ARDEVO_ON_DEMAND(Zip(), zip_error_init);
    real(error);
}

// Without the library, the error was filled in by the forwarder above and owns no text, so there
// is nothing to release.
void zip_error_fini(zip_error_t* error) {
    if (!Zip().Loaded())
        return;
    ARDEVO_ON_DEMAND(Zip(), zip_error_fini);
    real(error);
}

// Without the library, reads the field that these forwarders set themselves: ZIP_ER_INTERNAL after
// a source was refused, ZIP_ER_OK before.
int zip_error_code_zip(const zip_error_t* error) {
    if (!Zip().Loaded())
        return error->zip_err;
    ARDEVO_ON_DEMAND(Zip(), zip_error_code_zip);
    return real(error);
}

// Without the library, the text is the reason the load failed, whatever the code in `error`. It
// belongs to the static library object, so the caller must not free it.
const char* zip_error_strerror(zip_error_t* error) {
    if (!Zip().Loaded())
        return Zip().Error().c_str();
    ARDEVO_ON_DEMAND(Zip(), zip_error_strerror);
    return real(error);
}

zip_source_t* zip_source_buffer_create(const void* data, zip_uint64_t size, int freeIt,
                                       zip_error_t* error) {
    if (!Zip().Loaded()) {
        // The caller may pass no error. The null returned below is what must stop it: going on to
        // zip_open_from_source without the library would end the program. The data stays the
        // caller's even with freeIt set, as no source has taken it over.
        if (error)
            error->zip_err = ZIP_ER_INTERNAL;
        return nullptr;
    }
    ARDEVO_ON_DEMAND(Zip(), zip_source_buffer_create);
    return real(data, size, freeIt, error);
}

// A source that could not be made is null and may still be freed; looking up the real function for
// it would abort where the library is missing.
void zip_source_free(zip_source_t* source) {
    if (!source)
        return;
    ARDEVO_ON_DEMAND(Zip(), zip_source_free);
    real(source);
}

// From here on the forwarders do not test for the library, since their handles can only come from
// it once loaded. The archive takes over the source when it opens; on failure the source is still
// the caller's to free.
zip_t* zip_open_from_source(zip_source_t* source, int flags, zip_error_t* error) {
    ARDEVO_ON_DEMAND(Zip(), zip_open_from_source);
    return real(source, flags, error);
}

// When this fails, the archive is still open: its error can be read, and it must then be given to
// zip_discard.
int zip_close(zip_t* archive) {
    ARDEVO_ON_DEMAND(Zip(), zip_close);
    return real(archive);
}

void zip_discard(zip_t* archive) {
    ARDEVO_ON_DEMAND(Zip(), zip_discard);
    real(archive);
}

// The text belongs to the archive, so it has to be used or copied before the archive is closed or
// discarded.
const char* zip_strerror(zip_t* archive) {
    ARDEVO_ON_DEMAND(Zip(), zip_strerror);
    return real(archive);
}

zip_int64_t zip_get_num_entries(zip_t* archive, zip_flags_t flags) {
    ARDEVO_ON_DEMAND(Zip(), zip_get_num_entries);
    return real(archive, flags);
}

// The name belongs to the archive too, and is null when the entry cannot be read.
const char* zip_get_name(zip_t* archive, zip_uint64_t index, zip_flags_t flags) {
    ARDEVO_ON_DEMAND(Zip(), zip_get_name);
    return real(archive, index, flags);
}

// Gives the entry's index, or -1 when there is none of that name, so the result must be tested
// before it is used as an unsigned index.
zip_int64_t zip_name_locate(zip_t* archive, const char* name, zip_flags_t flags) {
    ARDEVO_ON_DEMAND(Zip(), zip_name_locate);
    return real(archive, name, flags);
}

// The attributes mean something only together with `system`, which tells whose convention they
// follow.
int zip_file_get_external_attributes(zip_t* archive, zip_uint64_t index, zip_flags_t flags,
                                     zip_uint8_t* system, zip_uint32_t* attributes) {
    ARDEVO_ON_DEMAND(Zip(), zip_file_get_external_attributes);
    return real(archive, index, flags, system, attributes);
}

// Takes no archive, so nothing about the call shows that the library is loaded: without it the
// lookup ends the program. It belongs after an archive has been opened.
void zip_stat_init(zip_stat_t* stat) {
    ARDEVO_ON_DEMAND(Zip(), zip_stat_init);
    real(stat);
}

int zip_stat_index(zip_t* archive, zip_uint64_t index, zip_flags_t flags, zip_stat_t* stat) {
    ARDEVO_ON_DEMAND(Zip(), zip_stat_index);
    return real(archive, index, flags, stat);
}

// When this gives null there is no file to ask, and the reason is read from the archive with
// zip_strerror.
zip_file_t* zip_fopen_index(zip_t* archive, zip_uint64_t index, zip_flags_t flags) {
    ARDEVO_ON_DEMAND(Zip(), zip_fopen_index);
    return real(archive, index, flags);
}

// The result is signed, as -1 stands for an error; 0 is the end of the entry.
zip_int64_t zip_fread(zip_file_t* file, void* buffer, zip_uint64_t size) {
    ARDEVO_ON_DEMAND(Zip(), zip_fread);
    return real(file, buffer, size);
}

const char* zip_file_strerror(zip_file_t* file) {
    ARDEVO_ON_DEMAND(Zip(), zip_file_strerror);
    return real(file);
}

int zip_fclose(zip_file_t* file) {
    ARDEVO_ON_DEMAND(Zip(), zip_fclose);
    return real(file);
}

// Unlike zip_source_buffer_create, it reports errors through the archive, whose existence shows
// that the library is loaded. With freeIt zero the data must stay in place until the archive is
// closed, because it is read only then.
zip_source_t* zip_source_buffer(zip_t* archive, const void* data, zip_uint64_t size, int freeIt) {
    ARDEVO_ON_DEMAND(Zip(), zip_source_buffer);
    return real(archive, data, size, freeIt);
}

// Adds a reference, so that a source given to an archive outlives zip_close and can be read back
// with the three functions below; each one added needs its own zip_source_free.
void zip_source_keep(zip_source_t* source) {
    ARDEVO_ON_DEMAND(Zip(), zip_source_keep);
    real(source);
}

int zip_source_open(zip_source_t* source) {
    ARDEVO_ON_DEMAND(Zip(), zip_source_open);
    return real(source);
}

// May give fewer bytes than asked for, and -1 on an error, so a caller has to go by the count
// returned.
zip_int64_t zip_source_read(zip_source_t* source, void* buffer, zip_uint64_t size) {
    ARDEVO_ON_DEMAND(Zip(), zip_source_read);
    return real(source, buffer, size);
}

int zip_source_close(zip_source_t* source) {
    ARDEVO_ON_DEMAND(Zip(), zip_source_close);
    return real(source);
}

// On success the archive owns the source and the result is the entry's index, which the setters
// below take. On failure, -1, the source is still the caller's to free.
zip_int64_t zip_file_add(zip_t* archive, const char* name, zip_source_t* source,
                         zip_flags_t flags) {
    ARDEVO_ON_DEMAND(Zip(), zip_file_add);
    return real(archive, name, source, flags);
}

int zip_set_file_compression(zip_t* archive, zip_uint64_t index, zip_int32_t method,
                             zip_uint32_t level) {
    ARDEVO_ON_DEMAND(Zip(), zip_set_file_compression);
    return real(archive, index, method, level);
}

// Time and date are in the packed DOS form, which counts seconds in steps of two: an odd second
// cannot be kept.
int zip_file_set_dostime(zip_t* archive, zip_uint64_t index, zip_uint16_t time, zip_uint16_t date,
                         zip_flags_t flags) {
    ARDEVO_ON_DEMAND(Zip(), zip_file_set_dostime);
    return real(archive, index, time, date, flags);
}

int zip_file_set_external_attributes(zip_t* archive, zip_uint64_t index, zip_flags_t flags,
                                     zip_uint8_t system, zip_uint32_t attributes) {
    ARDEVO_ON_DEMAND(Zip(), zip_file_set_external_attributes);
    return real(archive, index, flags, system, attributes);
}

}  // extern "C"

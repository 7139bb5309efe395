/* Kernel-mode test driver: serves "\\.\RYXUSB" with the touch driver's
 * control interface (the simulated touch driver of ryxusb_device.h over its
 * simulated controller), so the monitor's driver transport can be proven
 * under Wine. This file is the kernel glue only.
 *
 * A test steers it through its service key's Parameters subkey:
 *   Version, ReturnValue, Screens, FailRequests (REG_DWORD): the settings of
 *     ryxusb_device.h, read before every request;
 *   ControlFile (REG_SZ, a DOS path such as C:\ctlsim\ryxusb.txt): lines
 *     appended to that file are simulator commands (ctlsim.h), applied
 *     before the next request is served.
 * and reads back, in the same subkey, what the monitor did:
 *   Access, Begins, Mode (mode byte of the first screen), Handles
 *   (REG_DWORD), written whenever they change. */
#include <ddk/wdm.h>

#include "tools/driver/ryxusb_device.h"

#define POOL_TAG 0x74737952 /* 'Ryst' */
#define CONTROL_LINE_MAX 1024
#define PATH_CHARS 300

typedef struct driver_context {
  KMUTEX lock;
  HANDLE parameters; /* the Parameters key, open for the driver's life */
  ryxusb_device* device;
  ryxusb_settings settings;
  ryxusb_state written; /* the state as last written to the registry */
  ULONG handles;
  /* The control file and how far it has been read. */
  LONGLONG control_offset;
  char line[CONTROL_LINE_MAX];
  SIZE_T line_length;
  BOOLEAN line_too_long;
} driver_context;

static const WCHAR DEVICE_NAME[] = L"\\Device\\RyxUsbTest";
static const WCHAR LINK_NAME[] = L"\\??\\RYXUSB";

static driver_context* context_of(PDEVICE_OBJECT device) { return (driver_context*)device->DeviceExtension; }

/* The kernel's structures that the driver lays buffers out for: a value read
 * into a header and the data after it, and the size of the control file. */
_Static_assert(sizeof(KEY_VALUE_PARTIAL_INFORMATION) == 16 && offsetof(KEY_VALUE_PARTIAL_INFORMATION, Data) == 12,
               "KEY_VALUE_PARTIAL_INFORMATION");
_Static_assert(sizeof(FILE_STANDARD_INFORMATION) == 24 && offsetof(FILE_STANDARD_INFORMATION, EndOfFile) == 8,
               "FILE_STANDARD_INFORMATION");

/* ---- Registry -------------------------------------------------------- */

static BOOLEAN read_dword(HANDLE key, const WCHAR* name, ULONG* value) {
  UNICODE_STRING text;
  RtlInitUnicodeString(&text, name);
  union {
    KEY_VALUE_PARTIAL_INFORMATION info;
    UCHAR bytes[sizeof(KEY_VALUE_PARTIAL_INFORMATION) + sizeof(ULONG)];
  } buffer;
  ULONG got = 0;
  NTSTATUS status = ZwQueryValueKey(key, &text, KeyValuePartialInformation, &buffer, sizeof buffer, &got);
  if (!NT_SUCCESS(status) || buffer.info.Type != REG_DWORD || buffer.info.DataLength != sizeof(ULONG))
    return FALSE;
  RtlCopyMemory(value, buffer.info.Data, sizeof(ULONG));
  return TRUE;
}

static void write_dword(HANDLE key, const WCHAR* name, ULONG value) {
  UNICODE_STRING text;
  RtlInitUnicodeString(&text, name);
  ZwSetValueKey(key, &text, 0, REG_DWORD, &value, sizeof value);
}

/* The control file as an NT path ("\??\" + the DOS path); FALSE when the
 * value is missing, not text or too long. */
static BOOLEAN read_control_path(HANDLE key, WCHAR* path, SIZE_T chars) {
  static const WCHAR PREFIX[] = L"\\??\\";
  const SIZE_T prefix = sizeof PREFIX / sizeof PREFIX[0] - 1;
  UNICODE_STRING text;
  RtlInitUnicodeString(&text, L"ControlFile");
  union {
    KEY_VALUE_PARTIAL_INFORMATION info;
    UCHAR bytes[sizeof(KEY_VALUE_PARTIAL_INFORMATION) + PATH_CHARS * sizeof(WCHAR)];
  } buffer;
  ULONG got = 0;
  NTSTATUS status = ZwQueryValueKey(key, &text, KeyValuePartialInformation, &buffer, sizeof buffer, &got);
  if (!NT_SUCCESS(status) || buffer.info.Type != REG_SZ) return FALSE;
  SIZE_T length = buffer.info.DataLength / sizeof(WCHAR);
  const WCHAR* data = (const WCHAR*)buffer.info.Data;
  while (length > 0 && data[length - 1] == L'\0') --length;
  if (length == 0 || prefix + length + 1 > chars) return FALSE;
  RtlCopyMemory(path, PREFIX, prefix * sizeof(WCHAR));
  RtlCopyMemory(path + prefix, data, length * sizeof(WCHAR));
  path[prefix + length] = L'\0';
  return TRUE;
}

static void read_settings(driver_context* context) {
  ryxusb_settings* settings = &context->settings;
  ULONG value;
  ryxusb_settings_default(settings);
  if (read_dword(context->parameters, L"Version", &value)) settings->version = (uint16_t)value;
  if (read_dword(context->parameters, L"ReturnValue", &value)) settings->return_value = value;
  if (read_dword(context->parameters, L"Screens", &value)) settings->screens = value;
  if (read_dword(context->parameters, L"FailRequests", &value)) settings->fail_requests = value;
  ryxusb_device_apply_settings(context->device, settings);
}

static void write_state(driver_context* context) {
  ryxusb_device_state(context->device, &context->written);
  write_dword(context->parameters, L"Access", context->written.access);
  write_dword(context->parameters, L"Begins", context->written.begins);
  write_dword(context->parameters, L"Mode", context->written.mode);
  write_dword(context->parameters, L"Handles", context->handles);
}

static BOOLEAN state_changed(driver_context* context) {
  ryxusb_state now;
  ryxusb_device_state(context->device, &now);
  return now.access != context->written.access || now.begins != context->written.begins ||
         now.mode != context->written.mode;
}

/* ---- Control file ---------------------------------------------------- */

static void take_control_bytes(driver_context* context, const char* bytes, SIZE_T count) {
  for (SIZE_T i = 0; i < count; ++i) {
    if (bytes[i] == '\n') {
      if (!context->line_too_long) ryxusb_device_command(context->device, context->line, context->line_length);
      context->line_length = 0;
      context->line_too_long = FALSE;
    } else if (context->line_length < sizeof context->line) {
      context->line[context->line_length++] = bytes[i];
    } else {
      context->line_too_long = TRUE; /* dropped whole, never applied cut short */
    }
  }
}

/* Applies the lines appended to the control file since the last request.
 * A file that shrank was made anew and is read from its start. */
static void apply_control_file(driver_context* context) {
  WCHAR path[PATH_CHARS + 8];
  if (!read_control_path(context->parameters, path, sizeof path / sizeof path[0])) return;
  UNICODE_STRING name;
  RtlInitUnicodeString(&name, path);
  OBJECT_ATTRIBUTES attributes;
  InitializeObjectAttributes(&attributes, &name, OBJ_CASE_INSENSITIVE | OBJ_KERNEL_HANDLE, NULL, NULL);
  IO_STATUS_BLOCK io;
  HANDLE file;
  NTSTATUS status = ZwCreateFile(&file, GENERIC_READ | SYNCHRONIZE, &attributes, &io, NULL, FILE_ATTRIBUTE_NORMAL,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, FILE_OPEN,
                                 FILE_SYNCHRONOUS_IO_NONALERT | FILE_NON_DIRECTORY_FILE, NULL, 0);
  if (!NT_SUCCESS(status)) return;
  FILE_STANDARD_INFORMATION info;
  status = ZwQueryInformationFile(file, &io, &info, sizeof info, FileStandardInformation);
  if (NT_SUCCESS(status) && info.EndOfFile.QuadPart < context->control_offset) {
    context->control_offset = 0;
    context->line_length = 0;
    context->line_too_long = FALSE;
  }
  for (;;) {
    char chunk[512];
    LARGE_INTEGER offset;
    offset.QuadPart = context->control_offset;
    status = ZwReadFile(file, NULL, NULL, NULL, &io, chunk, sizeof chunk, &offset, NULL);
    if (!NT_SUCCESS(status) || io.Information == 0) break;
    context->control_offset += (LONGLONG)io.Information;
    take_control_bytes(context, chunk, io.Information);
  }
  ZwClose(file);
}

/* ---- Requests -------------------------------------------------------- */

static NTSTATUS complete(PIRP irp, NTSTATUS status, ULONG_PTR information) {
  irp->IoStatus.Status = status;
  irp->IoStatus.Information = information;
  IoCompleteRequest(irp, IO_NO_INCREMENT);
  return status;
}

static NTSTATUS dispatch_create_close(PDEVICE_OBJECT device, PIRP irp) {
  driver_context* context = context_of(device);
  PIO_STACK_LOCATION stack = IoGetCurrentIrpStackLocation(irp);
  KeWaitForSingleObject(&context->lock, Executive, KernelMode, FALSE, NULL);
  if (stack->MajorFunction == IRP_MJ_CREATE) {
    ++context->handles;
  } else if (context->handles > 0) {
    --context->handles;
  }
  write_state(context);
  KeReleaseMutex(&context->lock, FALSE);
  return complete(irp, STATUS_SUCCESS, 0);
}

/* The status whose Windows error code is the device's error. */
static NTSTATUS status_of(uint32_t error) {
  switch (error) {
    case 0:
      return STATUS_SUCCESS;
    case 1:
      return STATUS_INVALID_DEVICE_REQUEST; /* ERROR_INVALID_FUNCTION */
    case 87:
      return STATUS_INVALID_PARAMETER; /* ERROR_INVALID_PARAMETER */
    default:
      return STATUS_UNSUCCESSFUL; /* ERROR_GEN_FAILURE */
  }
}

static NTSTATUS dispatch_control(PDEVICE_OBJECT device, PIRP irp) {
  driver_context* context = context_of(device);
  PIO_STACK_LOCATION stack = IoGetCurrentIrpStackLocation(irp);
  ULONG in = stack->Parameters.DeviceIoControl.InputBufferLength;
  ULONG out = stack->Parameters.DeviceIoControl.OutputBufferLength;
  /* Buffered requests share one system buffer; the request may read only
   * what came in and write only what may go out. */
  ULONG size = in < out ? in : out;
  uint32_t returned = 0;
  KeWaitForSingleObject(&context->lock, Executive, KernelMode, FALSE, NULL);
  read_settings(context);
  apply_control_file(context);
  uint32_t error = ryxusb_device_control(context->device, stack->Parameters.DeviceIoControl.IoControlCode,
                                         (uint8_t*)irp->AssociatedIrp.SystemBuffer, size, &returned);
  if (state_changed(context)) write_state(context);
  KeReleaseMutex(&context->lock, FALSE);
  return complete(irp, status_of(error), error == 0 ? returned : 0);
}

/* ---- Load and unload ------------------------------------------------- */

static void driver_unload(PDRIVER_OBJECT driver) {
  UNICODE_STRING link;
  RtlInitUnicodeString(&link, LINK_NAME);
  IoDeleteSymbolicLink(&link);
  PDEVICE_OBJECT device = driver->DeviceObject;
  if (device == NULL) return;
  driver_context* context = context_of(device);
  if (context->parameters != NULL) ZwClose(context->parameters);
  if (context->device != NULL) ExFreePoolWithTag(context->device, POOL_TAG);
  IoDeleteDevice(device);
}

/* Opens (making it if need be) the Parameters subkey of the service key. */
static NTSTATUS open_parameters(PUNICODE_STRING registry_path, HANDLE* key) {
  static const WCHAR SUBKEY[] = L"\\Parameters";
  WCHAR path[512];
  SIZE_T have = registry_path->Length / sizeof(WCHAR);
  SIZE_T add = sizeof SUBKEY / sizeof SUBKEY[0];
  if (have + add > sizeof path / sizeof path[0]) return STATUS_NAME_TOO_LONG;
  RtlCopyMemory(path, registry_path->Buffer, have * sizeof(WCHAR));
  RtlCopyMemory(path + have, SUBKEY, add * sizeof(WCHAR));
  UNICODE_STRING name;
  RtlInitUnicodeString(&name, path);
  OBJECT_ATTRIBUTES attributes;
  InitializeObjectAttributes(&attributes, &name, OBJ_CASE_INSENSITIVE | OBJ_KERNEL_HANDLE, NULL, NULL);
  return ZwCreateKey(key, KEY_ALL_ACCESS, &attributes, 0, NULL, REG_OPTION_NON_VOLATILE, NULL);
}

NTSTATUS DriverEntry(PDRIVER_OBJECT driver, PUNICODE_STRING registry_path) {
  UNICODE_STRING device_name;
  RtlInitUnicodeString(&device_name, DEVICE_NAME);
  PDEVICE_OBJECT device;
  NTSTATUS status =
      IoCreateDevice(driver, sizeof(driver_context), &device_name, FILE_DEVICE_UNKNOWN, 0, FALSE, &device);
  if (!NT_SUCCESS(status)) return status;
  driver_context* context = context_of(device);
  RtlZeroMemory(context, sizeof *context);
  KeInitializeMutex(&context->lock, 0);
  ryxusb_settings_default(&context->settings);
  driver->DriverUnload = driver_unload;

  void* memory = ExAllocatePoolWithTag(NonPagedPool, ryxusb_device_size(), POOL_TAG);
  context->device = ryxusb_device_create(memory, ryxusb_device_size());
  if (context->device == NULL) {
    if (memory != NULL) ExFreePoolWithTag(memory, POOL_TAG);
    IoDeleteDevice(device);
    return STATUS_INSUFFICIENT_RESOURCES;
  }
  status = open_parameters(registry_path, &context->parameters);
  if (NT_SUCCESS(status)) {
    UNICODE_STRING link;
    RtlInitUnicodeString(&link, LINK_NAME);
    status = IoCreateSymbolicLink(&link, &device_name);
  }
  if (!NT_SUCCESS(status)) {
    driver_unload(driver);
    return status;
  }
  /* What an earlier load reported is gone with it. */
  write_state(context);
  driver->MajorFunction[IRP_MJ_CREATE] = dispatch_create_close;
  driver->MajorFunction[IRP_MJ_CLOSE] = dispatch_create_close;
  driver->MajorFunction[IRP_MJ_DEVICE_CONTROL] = dispatch_control;
  return STATUS_SUCCESS;
}

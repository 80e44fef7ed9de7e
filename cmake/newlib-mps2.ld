/* SPDX-License-Identifier: MIT */
/* Memory layout of a newlib program on an Arm MPS2 board under qemu (see
   cmake/bare-metal-arm.cmake): 4 MiB of code memory at 0, where the vector
   table of cmake/newlib-start.S comes first, and 4 MiB of data memory at
   0x20000000, with the stack at its top.  qemu loads each section where it
   runs, so the data are not copied at start-up.  crt0 and librdimon find
   the symbols they use here (__bss_start__, __bss_end__, end, __end__,
   __stack); __heap_limit is librdimon's own, and is left to it. */
MEMORY
{
  code (rx) : ORIGIN = 0x00000000, LENGTH = 4M
  data (rwx) : ORIGIN = 0x20000000, LENGTH = 4M
}

ENTRY(tavo_reset)

SECTIONS
{
  .text :
  {
    KEEP(*(.vectors))
    *(.text .text.* .gnu.linkonce.t.*)
    *(.glue_7 .glue_7t .vfp11_veneer .v4_bx)
    KEEP(*(.init))
    KEEP(*(.fini))
    *(.rodata .rodata.* .gnu.linkonce.r.*)
    KEEP(*(.eh_frame))
  } > code

  .ARM.extab : { *(.ARM.extab* .gnu.linkonce.armextab.*) } > code
  .ARM.exidx :
  {
    __exidx_start = .;
    *(.ARM.exidx* .gnu.linkonce.armexidx.*)
    __exidx_end = .;
  } > code

  .preinit_array :
  {
    PROVIDE_HIDDEN(__preinit_array_start = .);
    KEEP(*(.preinit_array))
    PROVIDE_HIDDEN(__preinit_array_end = .);
  } > code
  .init_array :
  {
    PROVIDE_HIDDEN(__init_array_start = .);
    KEEP(*(SORT(.init_array.*)))
    KEEP(*(.init_array))
    PROVIDE_HIDDEN(__init_array_end = .);
  } > code
  .fini_array :
  {
    PROVIDE_HIDDEN(__fini_array_start = .);
    KEEP(*(SORT(.fini_array.*)))
    KEEP(*(.fini_array))
    PROVIDE_HIDDEN(__fini_array_end = .);
  } > code

  .data :
  {
    *(.data .data.* .gnu.linkonce.d.*)
  } > data

  .bss (NOLOAD) :
  {
    . = ALIGN(8);
    __bss_start__ = .;
    *(.bss .bss.* .gnu.linkonce.b.*)
    *(COMMON)
    . = ALIGN(8);
    __bss_end__ = .;
  } > data

  end = .;
  __end__ = .;
  __stack = ORIGIN(data) + LENGTH(data);
}

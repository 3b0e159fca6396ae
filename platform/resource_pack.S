/* SPDX-License-Identifier: GPL-3.0-or-later */
/* Embeds the art pack made by tools/artgen; TALVENOR_PACK is its path. */
    .section .rodata
    .global talvenor_pack_begin
    .global talvenor_pack_end
    .balign 16
talvenor_pack_begin:
    .incbin TALVENOR_PACK
talvenor_pack_end:
    .byte 0
    .section .note.GNU-stack,"",@progbits

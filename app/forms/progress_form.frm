' MP: the number of records processed while a long loop runs (opening or saving a large
' database, imports). Shown without blocking.
Begin Form MP
   Caption     = "Tolvera Book"
   BorderStyle = 3
   ControlBox  = False
   Width       = 3600
   Height      = 1110
   Begin Label ProcessedLabel
      Caption     = "Records Processed:"
      BackColor   = &H00C0C0C0&
      FontBold    = False
      Left        = 150
      Top         = 255
      Width       = 1800
      Height      = 225
   End
   Begin Zized3D Num
      Caption     = "0"
      FontBold    = False
      AlignVer    = 2
      AlignHor    = 1
      RightMargin = 6
      ExteriorBevelEffect = 0
      ExteriorBevelWidth  = 1
      InteriorBevelWidth  = 0
      BevelInterval       = 0
      Outline     = 0
      Left        = 1995
      Top         = 180
      Width       = 1380
      Height      = 330
   End
End

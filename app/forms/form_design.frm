' FormDesign: Form Design. The printed page as a picture at one of six zoom factors, with the
' labels placed on it (3D texts VO(n) captioned with their label file), the merge order, and the
' print of the form.
Begin Form FormDesign
   Caption     = "Form Design"
   BorderStyle = 1
   MaxButton   = False
   KeyPreview  = True
   Left        = 900
   Top         = 600
   Width       = 10800
   Height      = 8100
   Begin Zized3D Panel
      Left        = 0
      Top         = 0
      Width       = 10800
      Height      = 480
      ExteriorBevelEffect= 1
      ExteriorBevelWidth= 1
      InteriorBevelWidth= 0
      BevelInterval= 0
      Outline     = 0
      Begin Button3D Button3D5
         Left        = 90
         Top         = 75
         Width       = 360
         Height      = 330
         TopMargin   = 0
         TabStop     = False
      End
      Begin Button3D Button3D4
         Left        = 450
         Top         = 75
         Width       = 360
         Height      = 330
         TopMargin   = 0
         TabStop     = False
      End
      Begin Button3D Button3D6
         Left        = 810
         Top         = 75
         Width       = 360
         Height      = 330
         TopMargin   = 0
         TabStop     = False
      End
      Begin Button3D Button3D14
         Left        = 1290
         Top         = 75
         Width       = 360
         Height      = 330
         TopMargin   = 0
         TabStop     = False
      End
      Begin Button3D Button3D15
         Left        = 1650
         Top         = 75
         Width       = 360
         Height      = 330
         TopMargin   = 0
         TabStop     = False
      End
      Begin Button3D Button3D2
         Left        = 2010
         Top         = 75
         Width       = 360
         Height      = 330
         TopMargin   = 0
         TabStop     = False
      End
      Begin Button3D Button3D17
         Left        = 2370
         Top         = 75
         Width       = 360
         Height      = 330
         TopMargin   = 0
         TabStop     = False
      End
      Begin Button3D Button3D18
         Left        = 2730
         Top         = 75
         Width       = 360
         Height      = 330
         TopMargin   = 0
         TabStop     = False
      End
      Begin Button3D Button3D19
         Left        = 3090
         Top         = 75
         Width       = 360
         Height      = 330
         TopMargin   = 0
         TabStop     = False
      End
      Begin Button3D Button3D16
         Left        = 3570
         Top         = 75
         Width       = 360
         Height      = 330
         TopMargin   = 0
         TabStop     = False
      End
      Begin Button3D Button3D7
         Left        = 3930
         Top         = 75
         Width       = 360
         Height      = 330
         TopMargin   = 0
         TabStop     = False
      End
      Begin Button3D Button3D1
         Left        = 4290
         Top         = 75
         Width       = 360
         Height      = 330
         TopMargin   = 0
         TabStop     = False
      End
      Begin Button3D Button3D8
         Left        = 4770
         Top         = 75
         Width       = 450
         Height      = 330
         TopMargin   = 0
         Caption     = "1:1"
         FontBold    = False
         TabStop     = False
      End
      Begin Button3D Button3D9
         Left        = 5220
         Top         = 75
         Width       = 450
         Height      = 330
         TopMargin   = 0
         Caption     = "1:2"
         FontBold    = False
         TabStop     = False
      End
      Begin Button3D Button3D10
         Left        = 5670
         Top         = 75
         Width       = 450
         Height      = 330
         TopMargin   = 0
         Caption     = "1:3"
         FontBold    = False
         TabStop     = False
      End
      Begin Button3D Button3D11
         Left        = 6120
         Top         = 75
         Width       = 450
         Height      = 330
         TopMargin   = 0
         Caption     = "2:1"
         FontBold    = False
         TabStop     = False
      End
      Begin Button3D Button3D12
         Left        = 6570
         Top         = 75
         Width       = 450
         Height      = 330
         TopMargin   = 0
         Caption     = "3:1"
         FontBold    = False
         TabStop     = False
      End
      Begin Button3D Button3D13
         Left        = 7020
         Top         = 75
         Width       = 450
         Height      = 330
         TopMargin   = 0
         Caption     = "4:1"
         FontBold    = False
         TabStop     = False
      End
      Begin Button3D CenterO
         Left        = 7590
         Top         = 75
         Width       = 360
         Height      = 330
         TopMargin   = 0
         TabStop     = False
      End
      Begin Button3D PreviewB
         Left        = 8070
         Top         = 75
         Width       = 900
         Height      = 330
         TopMargin   = 0
         Caption     = "Preview"
         FontBold    = False
         TabStop     = False
      End
      Begin Button3D SheetB
         Left        = 9030
         Top         = 75
         Width       = 900
         Height      = 330
         TopMargin   = 0
         Caption     = "Sheet..."
         FontBold    = False
         TabStop     = False
      End
   End
   Begin Label DescriptionLabel
      Caption     = "&Description:"
      BackColor   = &H00C0C0C0&
      FontBold    = False
      Left        = 150
      Top         = 645
      Width       = 1020
      Height      = 225
   End
   Begin Edit3D Description
      Left        = 1185
      Top         = 600
      Width       = 9300
      Height      = 315
      FontBold    = False
      ExteriorBevelEffect= 0
      ExteriorBevelWidth= 1
      InteriorBevelEffect= 0
      InteriorBevelWidth= 1
      Outline     = 0
   End
   Begin PictureBox WorkArea
      Left        = 150
      Top         = 1050
      Width       = 10095
      Height      = 6180
      BackColor   = &H00808080&
      Begin PictureBox Page
         Left        = 300
         Top         = 150
         Width       = 4896
         Height      = 6336
         BackColor   = &H00FFFFFF&
         Begin Text3D VO
            Index       = 0
            Visible     = False
            Left        = 0
            Top         = 0
            Width       = 1400
            Height      = 400
            BackColor   = &H00E0FFFF&
            FontBold    = False
            FontSize    = 7.5
            AlignVer    = 2
            AlignHor    = 2
            Caption     = ""
            BorderStyle = 1
         End
      End
   End
   Begin VScrollBar VScroll
      Left        = 10245
      Top         = 1050
      Width       = 255
      Height      = 6180
      Min         = 0
      Max         = 0
      SmallChange = 300
      LargeChange = 3000
   End
   Begin HScrollBar HScroll
      Left        = 150
      Top         = 7230
      Width       = 10095
      Height      = 255
      Min         = 0
      Max         = 0
      SmallChange = 300
      LargeChange = 3000
   End
   Begin CommonDialog PrintSetup
   End
   Begin FileListBox VOFList
      Visible     = False
      Left        = 0
      Top         = 0
      Width       = 900
      Height      = 300
   End
   Begin Menu VOFM
      Caption     = "VOFM"
      Visible     = False
      Begin Menu VOFNone
         Caption     = "No Label Design Files"
         Enabled     = False
      End
      Begin Menu VOFE
         Index       = 0
         Caption     = ""
         Visible     = False
      End
      Begin Menu VOFE
         Index       = 1
         Caption     = ""
         Visible     = False
      End
      Begin Menu VOFE
         Index       = 2
         Caption     = ""
         Visible     = False
      End
      Begin Menu VOFE
         Index       = 3
         Caption     = ""
         Visible     = False
      End
      Begin Menu VOFE
         Index       = 4
         Caption     = ""
         Visible     = False
      End
      Begin Menu VOFE
         Index       = 5
         Caption     = ""
         Visible     = False
      End
      Begin Menu VOFE
         Index       = 6
         Caption     = ""
         Visible     = False
      End
      Begin Menu VOFE
         Index       = 7
         Caption     = ""
         Visible     = False
      End
      Begin Menu VOFE
         Index       = 8
         Caption     = ""
         Visible     = False
      End
      Begin Menu VOFE
         Index       = 9
         Caption     = ""
         Visible     = False
      End
      Begin Menu VOFE
         Index       = 10
         Caption     = ""
         Visible     = False
      End
      Begin Menu VOFE
         Index       = 11
         Caption     = ""
         Visible     = False
      End
      Begin Menu VOFE
         Index       = 12
         Caption     = ""
         Visible     = False
      End
      Begin Menu VOFE
         Index       = 13
         Caption     = ""
         Visible     = False
      End
      Begin Menu VOFE
         Index       = 14
         Caption     = ""
         Visible     = False
      End
      Begin Menu VOFE
         Index       = 15
         Caption     = ""
         Visible     = False
      End
   End
End
